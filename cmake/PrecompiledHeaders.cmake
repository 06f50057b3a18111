# SPDX-License-Identifier: GPL-3.0-or-later
# Qt's headers, parsed once per build instead of once per source file: most of a source
# file's compile time is spent in them. The targets on the windows share one precompiled
# header, built by velanto_ui, so they must agree on the compile definitions the headers
# see (GCC refuses a header built with others, and -Winvalid-pch makes that an error).
# The Qt-free core and the fuzz targets take none, nor do the unit tests of the core (Qt
# Core and QTest alone): a header of their own costs them as much as it saves.

set(VELANTO_PCH_WINDOWS
    <QtCore/QElapsedTimer> <QtCore/QEvent> <QtCore/QLocale> <QtCore/QObject>
    <QtCore/QPointer> <QtCore/QString> <QtCore/QStringList> <QtCore/QTimer>
    <QtCore/QVariant> <QtGui/QAccessible> <QtGui/QFont> <QtGui/QFontInfo> <QtGui/QImage>
    <QtGui/QKeyEvent> <QtGui/QKeySequence> <QtGui/QPainter> <QtGui/QWindow>
    <QtWidgets/QAbstractButton> <QtGui/QAction> <QtWidgets/QApplication>
    <QtWidgets/QCheckBox> <QtWidgets/QLabel> <QtWidgets/QLineEdit> <QtWidgets/QMainWindow>
    <QtWidgets/QMenu> <QtWidgets/QMenuBar> <QtWidgets/QMessageBox> <QtWidgets/QProxyStyle>
    <QtWidgets/QPushButton> <QtWidgets/QRadioButton> <QtWidgets/QStatusBar>
    <QtWidgets/QWidget>)

# velanto_pch_group(DONOR HEADERS HEADER... TARGETS TARGET...): DONOR builds the header
# from the HEADERS, the TARGETS use it. Targets that do not exist (a build without them) are left out.
function(velanto_pch_group donor)
    cmake_parse_arguments(PARSE_ARGV 1 group "" "" "HEADERS;TARGETS")
    if(NOT TARGET ${donor})
        return()
    endif()
    target_precompile_headers(${donor} PRIVATE ${group_HEADERS})
    foreach(target IN LISTS group_TARGETS)
        if(TARGET ${target})
            target_precompile_headers(${target} REUSE_FROM ${donor})
        endif()
    endforeach()
endfunction()

# Everything on the windows shares velanto_ui's header: the program, the benchmark's
# in-process half, the scenario player, the random sessions and the widget tests. QTest
# stays out of it: its macros depend on each test directory's own definitions.
set(VELANTO_PCH_ON_WINDOWS velanto velanto-bench velanto_scenario velanto-scenario
    velanto-random unit_systemlocale test_scenarioparser)
get_property(VELANTO_WIDGET_TESTS DIRECTORY ${PROJECT_SOURCE_DIR}/tests/widgets
    PROPERTY BUILDSYSTEM_TARGETS)
velanto_pch_group(velanto_ui HEADERS ${VELANTO_PCH_WINDOWS}
    TARGETS ${VELANTO_PCH_ON_WINDOWS} ${VELANTO_WIDGET_TESTS})
