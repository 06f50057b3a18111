// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/localeconventions.h"

class QLocale;

// The user's conventions: the clock's own Italian form for an Italian locale and for
// C/POSIX (no locale chosen); any other locale's time and decimal separators otherwise.
LocaleConventions localeConventions(const QLocale &locale);
LocaleConventions systemLocaleConventions();
