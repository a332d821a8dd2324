#pragma once
// The start-up switches the screens read.
#include "core/startup.h"
#include "language/stub_installation.h"  // quick_install
