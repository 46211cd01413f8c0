// The texts a person sees or hears, looked up by their English source text (the message id of
// the catalogue). Code holds message ids, never a translated sentence.
#pragma once

#include <string>
#include <string_view>

namespace wumblers {

// The text of `msgid` in the language chosen: for now always the English source.
inline std::string Tr(std::string_view msgid) { return std::string(msgid); }

}  // namespace wumblers
