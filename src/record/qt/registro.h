// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/form.h"
#include "platform/localeconventions.h"
#include "platform/qt/formwidget.h"
#include "record/moverecord.h"

#include <QPointer>

#include <array>
#include <string_view>

class Announcer;
class QPushButton;
class QTableView;
class RecordChart;
class RecordTableModel;

// The record's window, "Tempi delle mosse": the table of the moves and corrections, the
// chart, and the buttons that save the table as CSV and write its times into a PGN file.
// Modeless and built when first chosen, it follows the game live. The clock keeps the
// keyboard: every key the main window takes acts on the clock from here as well, the arrow
// keys move in the table, and the buttons, which never take the focus, answer the mouse and
// their shortcuts. Closing it unloads it; the record stays.
class Registro final : public FormWidget<Form>, private MoveRecord::Observer
{
    Q_OBJECT

public:
    static constexpr int CommandCount = 3;

    // Keys typed here go on to `clockWindow`, as if typed there; `announcer` tells a screen
    // reader that the window has opened.
    Registro(MoveRecord &record, const LocaleConventions &locale, QWidget &clockWindow,
             Announcer &announcer);
    ~Registro() override;

    // The Click events of the button array: 0 Salva CSV..., 1 Tempi nel PGN..., 2 Chiudi.
    void ComandoClick(int index);

    QPushButton *Comando(int index) const { return m_buttons[static_cast<std::size_t>(index)]; }
    QTableView *Tabella() const { return m_table; }
    RecordChart *Grafico() const { return m_chart; }

    // Form: shown modeless, and announced when it opens.
    void showForm() override;

    QSize sizeHint() const override;

protected:
    // While one of the window's own file dialogs, lists or message boxes runs, the close box
    // does nothing: the window must outlive the dialog that runs inside it.
    void closeEvent(QCloseEvent *event) override;

    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // A file dialog: an open dialog, or a save dialog for a file with the suffix given.
    struct FileChoice
    {
        const char *name;
        const char *title;
        const char *filter;
        const char *suffix = nullptr;
        QString suggestedName = {};
    };

    void createControls();
    void saveCsv();
    void writePgnTimes();
    // The file chosen, or empty when the dialog was cancelled.
    QString chooseFile(const FileChoice &choice);
    // Writes the file whole, or says why it could not.
    bool saveWhole(const QString &path, std::string_view bytes);
    void refuse(const QString &message);

    // MoveRecord::Observer
    void rowAppended(std::size_t index) override;
    void recordCleared() override;

    MoveRecord &m_record;
    LocaleConventions m_locale;
    QPointer<QWidget> m_clockWindow;
    Announcer &m_announcer;
    RecordTableModel *m_model = nullptr;
    QTableView *m_table = nullptr;
    RecordChart *m_chart = nullptr;
    std::array<QPushButton *, CommandCount> m_buttons {};
    // The folder the last file was chosen in, where the next dialog opens.
    // The dialogs of a button, running now.
    int m_dialogsOpen = 0;
    QString m_folder;
};
