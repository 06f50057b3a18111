// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Writes a file whole or not at all: the bytes go to a new file beside it, which takes the
// old file's place only once every byte is written. A failure (a folder without permission,
// a full disk) leaves any earlier file as it was. The reason of a failure, or empty.
QString writeWholeFile(const QString &path, const QByteArray &bytes);
