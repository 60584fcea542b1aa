#pragma once
// The escape lives with the shell so that the client state can use it too.
#include "shell/RichTextEscape.h"
