// One tab plays: the game's claim, held by Web Locks or, without them, by
// the tabs asking each other; a tab that takes the game over stops it here.
import { $ } from "./dom.mjs";
import { keys, releaseAll } from "./keys.mjs";
import { guarded, setStatus, state } from "./state.mjs";
import { showField } from "./touch.mjs";

export const lockName = "liguang-game";

function stopHere() {
  state.frozen = true;
  releaseAll();
  keys.presses.forgetWaiter();
  setStatus("elsewhere");
  $("elsewhere-text").textContent = "游戏已转到本网站的另一个标签页,这里的游戏已停止。";
  $("elsewhere").hidden = false;
  $("stored").hidden = true;
  showField(false);
}

// Holds the game's lock for the page's life; a tab that takes it over
// (steal) ends the game here. A browser that refuses the lock itself
// (storage refused) lets the game play unclaimed.
function claimGame(steal) {
  return new Promise((granted) => {
    const how = steal ? { steal: true } : { ifAvailable: true };
    let held = false;
    const lost = () => {
      if (!held) return granted(true);
      if (state.status === "running" || state.status === "loading") stopHere();
    };
    try {
      navigator.locks
        .request(lockName, how, (lock) => {
          held = Boolean(lock);
          granted(held);
          return lock ? new Promise(() => {}) : undefined;
        })
        .catch(lost);
    } catch {
      lost();
    }
  });
}

// Without Web Locks (a site not served over HTTPS) the tabs ask each other:
// a tab that holds the game answers every new tab, and stops when one
// takes it over.
const channelClaim = { holding: false, channel: null };

function claimByChannel(steal) {
  if (!channelClaim.channel) {
    channelClaim.channel = new BroadcastChannel(lockName);
    channelClaim.channel.addEventListener("message", ({ data }) => {
      if (!channelClaim.holding) return;
      if (data === "who plays") channelClaim.channel.postMessage("playing");
      if (data === "take over" && (state.status === "running" || state.status === "loading")) {
        channelClaim.holding = false;
        stopHere();
      }
    });
  }
  const channel = channelClaim.channel;
  if (steal) {
    channel.postMessage("take over");
    channelClaim.holding = true;
    return Promise.resolve(true);
  }
  return new Promise((granted) => {
    let answered = false;
    const listen = ({ data }) => data === "playing" && (answered = true);
    channel.addEventListener("message", listen);
    channel.postMessage("who plays");
    setTimeout(() => {
      channel.removeEventListener("message", listen);
      channelClaim.holding = !answered;
      granted(!answered);
    }, 300);
  });
}

// Settles once this tab may play.
// Where the browser refuses storage, reading navigator.locks may throw,
// and so may making a BroadcastChannel: the game then plays unclaimed.
export function canAskTheTabs() {
  try {
    new BroadcastChannel(lockName).close();
    return true;
  } catch {
    return false;
  }
}

export function claimTheGame() {
  const claim = guarded(() => navigator.locks) ? claimGame : canAskTheTabs() ? claimByChannel : null;
  if (!claim) return Promise.resolve();
  const takeOver = location.hash === "#play-here";
  if (takeOver) history.replaceState(null, "", location.pathname + location.search);
  return new Promise((start) => {
    const startHere = () => {
      $("elsewhere").hidden = true;
      start();
    };
    claim(takeOver).then((granted) => {
      if (granted) return startHere();
      setStatus("elsewhere");
      $("elsewhere").hidden = false;
      $("play-here").onclick = () => claim(true).then(() => {
        setStatus("loading");
        startHere();
      });
    });
  });
}
