// SPDX-License-Identifier: GPL-3.0-or-later
#include "applicationsetup.h"

#include "platform/qt/fonts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

void setUpApplication()
{
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutions();
    // The interface is Italian whatever the locale; only times and numbers follow the user's.
    auto *translator = new QTranslator(qApp);
    if (translator->load(QStringLiteral("qtbase_it"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
