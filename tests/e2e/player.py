"""What a player does again and again, played through the driver: save
codes, the sign-in, the way to a level."""

# The coin alphabet of the save code: the character at index i stands for
# 10 x i coins.
COINS = "Qm7#Kd2Z!xP9a@Lr4W$nT6e%Bh"
PROGRESS = "0abcdefg"

HOME = "请选择想要游玩的章节:"
CODE_PROMPT = "初始存档码:"
NETWORK_QUESTION = "是否允许游戏访问您的网络?(0否/1是)"
SAVED = "./file/userdata.txt修改已生效:"


def code(coins=0, progress=0, achievements=(0, 0, 0), purchases=(0, 0)):
    """The save code of a progress record, as the player types it."""
    ac = sum(bit << k for k, bit in enumerate(achievements))
    shop = sum(bit << k for k, bit in enumerate(purchases))
    return COINS[coins // 10] + PROGRESS[progress] + "0123456789ABCDEF"[ac] + "0123456789"[shop]


def type_code(game, typed=None):
    """Types a save code (the initial one when none is given); returns at the
    network question with the code."""
    game.wait_for(CODE_PROMPT)
    typed = typed or game.after(CODE_PROMPT)
    game.type(typed)
    game.wait_for(NETWORK_QUESTION)
    return typed


def sign_in(game, typed=None, answer="0", timeout=5):
    """Types a save code (the initial one when none is given) and the answer
    to the network question; returns on the home screen with the code."""
    typed = type_code(game, typed)
    game.type(answer)
    game.wait_for(HOME, timeout=timeout)
    return typed
