# The shipped files beside the stripped program in DIST, as Windows users open them: the
# licences and the read-me with CRLF line ends.
# cmake -DDIST=... -DLICENCE=... -DFONT_LICENCE=... -DREADME=... -P DistFiles.cmake
foreach(pair IN ITEMS "LICENSE.txt=${LICENCE}" "DejaVuFonts-LICENSE.txt=${FONT_LICENCE}"
                      "README.txt=${README}")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 source)
  file(READ "${source}" text)
  string(REGEX REPLACE "\r?\n" "\r\n" text "${text}")
  file(WRITE "${DIST}/${name}" "${text}")
endforeach()
