/*
 * Defines the shared popup pointer, null until something sets it.
 */
#include "state/popup_items.h"

std::vector<PopupItem>* popup_items = nullptr;
