# Writes OUTPUT: one byte-array definition per file of FILES ("|"-separated,
# relative to DIR),
# named after the file ("socket/ftp.lua" -> kText_socket_ftp_lua), followed by
# its length. Run at build time, so a changed module text is picked up.
string(REPLACE "|" ";" FILES "${FILES}")
set(out "// Generated from the LuaSocket package's Lua modules; do not edit.\n")
foreach(file ${FILES})
  file(READ ${DIR}/${file} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR length "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "[^A-Za-z0-9]" "_" id "${file}")
  string(APPEND out "static const unsigned char kText_${id}[] = {${bytes}};\n")
  string(APPEND out "static const size_t kLength_${id} = ${length};\n")
endforeach()
file(WRITE ${OUTPUT} "${out}")
