# Fails when the client library defines a symbol named Orvalis_*: the client
# reaches the library only through the exports a host binds.
execute_process(COMMAND nm --defined-only ${LIB} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()
string(REGEX MATCHALL "[0-9a-fA-F]* [A-Za-z] Orvalis_[^\n]*" defined "${out}")
if(defined)
  message(FATAL_ERROR "the client defines library exports: ${defined}")
endif()
