// The teacher's page (one HTML file with its script and styles), served at "/".
#pragma once

namespace wumblers::classroom {
extern const char* const kTeacherPage;
}
