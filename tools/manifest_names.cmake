# Compiles the manifest's entries into the game, so that --check-resources
# can tell a shipped manifest that lost some of them:
#   cmake -DOUT=f.cpp -DPARTS=a;b -P manifest_names.cmake
set(body "")
foreach(p ${PARTS})
  file(STRINGS ${p} lines)
  foreach(line ${lines})
    if(line MATCHES "^([a-z]+) (.+)$")
      string(REPLACE "\\" "\\\\" name "${CMAKE_MATCH_2}")
      string(REPLACE "\"" "\\\"" name "${name}")
      string(APPEND body "    {\"${CMAKE_MATCH_1}\", \"${name}\"},\n")
    endif()
  endforeach()
endforeach()
set(text "// Written by tools/manifest_names.cmake from assets/manifest/*.txt.\n#include \"road/ManifestNames.h\"\n\nconst std::vector<ManifestEntry>& builtManifest() {\n  static const std::vector<ManifestEntry> entries = {\n${body}  };\n  return entries;\n}\n")
# Rewritten only when it changes, so an unchanged manifest compiles nothing.
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE ${OUT} "${text}")
endif()
