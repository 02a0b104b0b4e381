#pragma once
// The file-name conversions are the class library's (vcl/FileNames.h); this name stays only while the
// replacing save includes it by its former place.
#include "vcl/FileNames.h"
