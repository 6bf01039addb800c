# cmake -DNM=<nm> -DMODULE=<module> -P check_exports.cmake
execute_process(COMMAND ${NM} -D --defined-only ${MODULE} OUTPUT_VARIABLE table COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^ \n]+\n" symbols "${table}")
list(TRANSFORM symbols STRIP)
list(SORT symbols)
if(NOT symbols STREQUAL "finalize;initialize;processMessage")
    message(FATAL_ERROR "${MODULE} exports: ${symbols}")
endif()
