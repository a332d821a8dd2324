#pragma once
// The height of the panel below the tree (statistics box or plain trailer).
#include "tree/tree_model.h"
