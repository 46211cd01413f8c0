# The level-data readers with a fuzz target each: those of src/leveldata/readers.def
# (level_data_fuzz.cpp reads the same list, and corpus/READER/ holds their seeds). The
# activity rows test checks every row's reader against it.
set(_readers_def ${CMAKE_CURRENT_LIST_DIR}/../../src/leveldata/readers.def)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_readers_def})
file(STRINGS ${_readers_def} _reader_lines REGEX "^READER\\(")
set(WUMBLERS_FUZZ_READERS)
foreach(line ${_reader_lines})
  string(REGEX REPLACE "^READER\\(([A-Za-z0-9_]+)\\).*$" "\\1" reader "${line}")
  list(APPEND WUMBLERS_FUZZ_READERS ${reader})
endforeach()
