# Joins the manifest parts into one file: cmake -DOUT=f -DPARTS=a;b -P concat.cmake
file(WRITE ${OUT} "")
foreach(p ${PARTS})
  file(READ ${p} text)
  file(APPEND ${OUT} "${text}\n")
endforeach()
