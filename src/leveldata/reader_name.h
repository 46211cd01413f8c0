// The name of a level data reader (ReaderName<ReadData::ReadHopFile>::value is "ReadHopFile"),
// for the readers listed in readers.def only: naming another does not compile.
#pragma once

#include "src/leveldata/read_data.h"

namespace wumblers {

template <auto kRead>
struct ReaderName;

#define READER(name)                            \
  template <>                                   \
  struct ReaderName<&ReadData::name> {          \
    static constexpr const char* value = #name; \
  };
#include "src/leveldata/readers.def"
#undef READER

}  // namespace wumblers
