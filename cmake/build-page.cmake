# Writes the page as it is served, so the first paint waits for no second
# download and the load asks for as few files as it can: the style sheet and
# the icon inside the page, the page's modules (from their entry) as one
# script bundled at build time.
# cmake -DPAGE=index.html -DSTYLE=page.css -DICON=icon.svg
#   -DENTRY=page.mjs -DJOINED=page-scripts.js
#   -DOUTPUT=built/index.html -P build-page.cmake
file(READ ${PAGE} page)

function(replace_once text replacement)
  string(FIND "${page}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} has no ${text}")
  endif()
  string(REPLACE "${text}" "${replacement}" replaced "${page}")
  set(page "${replaced}" PARENT_SCOPE)
endfunction()

file(READ ${STYLE} style)
# Its comments and indentation are for the reader of the source alone.
string(REGEX REPLACE "/\\*[^*]*\\*/\n?" "" style "${style}")
string(REGEX REPLACE "\n +" "\n" style "${style}")
get_filename_component(style_name ${STYLE} NAME)
replace_once("<link rel=\"stylesheet\" href=\"${style_name}\">" "<style>\n${style}</style>")

# The icon as a data: address, its few characters that would end or break
# one escaped.
file(READ ${ICON} icon)
get_filename_component(icon_name ${ICON} NAME)
string(STRIP "${icon}" icon)
string(REGEX REPLACE "\n *" " " icon "${icon}")
string(REPLACE "%" "%25" icon "${icon}")
string(REPLACE "#" "%23" icon "${icon}")
string(REPLACE "<" "%3C" icon "${icon}")
string(REPLACE ">" "%3E" icon "${icon}")
string(REPLACE "\"" "'" icon "${icon}")
replace_once("href=\"${icon_name}\"" "href=\"data:image/svg+xml,${icon}\"")

# Deferred, as a module is: it runs once the page is parsed and holds back
# no paint.
replace_once("<script type=\"module\" src=\"${ENTRY}\"></script>" "<script defer src=\"${JOINED}\"></script>")
file(WRITE ${OUTPUT} "${page}")
