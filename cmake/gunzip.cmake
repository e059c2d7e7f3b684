# cmake -DIN=file.gz -DOUT=file -P gunzip.cmake
execute_process(COMMAND gzip -dc "${IN}" OUTPUT_FILE "${OUT}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot unpack ${IN}")
endif()
