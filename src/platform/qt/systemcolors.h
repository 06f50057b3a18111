// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/olecolor.h"

#include <QColor>

// A stored colour as it is painted: a plain colour as it is, a system colour (the button
// face, the highlighted text...) as the platform palette gives it.
QColor resolveColor(OleColor color);
