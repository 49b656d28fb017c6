// Control notifications: the click latch of a control and of its window, and
// a button's check state read back after the user's click.
#pragma once
#include <stdint.h>

// WM_COMMAND's notification code of control id; nothing while the program
// changes a control itself or for an id of no live entry.
void HandleControlNotification(int32_t id, int32_t code);
void ClickItem(int32_t id);
