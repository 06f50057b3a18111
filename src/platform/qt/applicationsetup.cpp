// SPDX-License-Identifier: GPL-3.0-or-later
#include "applicationsetup.h"

#include "platform/qt/fonts.h"

#include <QApplication>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QPointer>
#include <QProxyStyle>
#include <QTranslator>

namespace {

// An icon of the style's own, read from its files only when something first draws it.
class StyleIconEngine final : public QIconEngine
{
public:
    StyleIconEngine(QStyle *style, QStyle::StandardPixmap which)
        : m_style(style), m_which(which) { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QIconEngine *clone() const override { return new StyleIconEngine(m_style, m_which); }

private:
    const QIcon &icon()
    {
        if (!m_loaded) {
            m_loaded = true;
            if (m_style)
                m_icon = m_style->standardIcon(m_which);
        }
        return m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
    bool m_loaded = false;
};

// The desktop's style, except that the arrow a menu bar keeps for menus it has no room
// for is read when it is first drawn, not when the bar is built: reading it at start-up
// loads every image plugin only to learn that the file is a PNG.
class StartUpStyle final : public QProxyStyle
{
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton
            || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new StyleIconEngine(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

void setUpApplication()
{
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(new StartUpStyle);
    installFontSubstitutions();
    // The interface is Italian whatever the locale; only times and numbers follow the user's.
    auto *translator = new QTranslator(qApp);
    if (translator->load(QStringLiteral("qtbase_it"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
