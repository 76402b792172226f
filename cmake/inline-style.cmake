# Writes the page with its style sheet inside it, so the first paint waits
# for no second download: cmake -DPAGE=index.html -DSTYLE=page.css
# -DOUTPUT=built/index.html -P inline-style.cmake
file(READ ${PAGE} page)
file(READ ${STYLE} style)
get_filename_component(style_name ${STYLE} NAME)
set(link "<link rel=\"stylesheet\" href=\"${style_name}\">")
string(FIND "${page}" "${link}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} does not link ${style_name}")
endif()
string(REPLACE "${link}" "<style>\n${style}</style>" page "${page}")
file(WRITE ${OUTPUT} "${page}")
