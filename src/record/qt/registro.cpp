// SPDX-License-Identifier: GPL-3.0-or-later
#include "registro.h"

#include "platform/qt/accessibility.h"
#include "platform/qt/announcer.h"
#include "platform/qt/fonts.h"
#include "platform/qt/formwindow.h"
#include "platform/qt/geometry.h"
#include "record/qt/gamelist.h"
#include "record/qt/recordchart.h"
#include "record/qt/recordtablemodel.h"
#include "record/qt/wholefile.h"
#include "record/recordpgn.h"
#include "record/recordtext.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString Title = QStringLiteral("Tempi delle mosse");

struct Command
{
    const char *caption;
    const char *shortcut;
    const char *spokenName;
    const char *description;
};

// No access letters: the captions stay as they are and the letters stay the clock's keys.
const Command Commands[Registro::CommandCount] = {
    {"Salva CSV...", "Ctrl+S", "Salva CSV, Ctrl+S", "Salva la tabella in un file CSV"},
    {"Tempi nel PGN...", "Ctrl+E", "Tempi nel PGN, Ctrl+E",
     "Scrive i tempi nelle mosse di una partita salvata in PGN"},
    {"Chiudi", "Esc", "Chiudi, Esc", "Chiude la finestra; il registro resta"},
};

// The table moves its cell with the arrow and paging keys; every other key is the clock's
// and goes on to the window, as the table would otherwise search, select or move the
// focus with it.
class RecordTable final : public QTableView
{
public:
    using QTableView::QTableView;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            if (!(event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
                QTableView::keyPressEvent(event);
                return;
            }
            break;
        default:
            break;
        }
        event->ignore();
    }
    bool focusNextPrevChild(bool) override { return false; }
};

QString withoutFile(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// A message names a file as the user just chose it in the dialog: by its name.
QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

Registro::Registro(MoveRecord &record, const LocaleConventions &locale, QWidget &clockWindow,
                   Announcer &announcer)
    : m_record(record), m_locale(locale), m_clockWindow(&clockWindow), m_announcer(announcer),
      m_folder(QDir::homePath())
{
    setObjectName(QStringLiteral("Registro"));
    setWindowTitle(Title);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setFont(windowFont({"MS Sans Serif", 8.25}));
    createControls();
    m_record.setObserver(this);
}

Registro::~Registro()
{
    // An unloaded window is deleted later, perhaps once a new one is open.
    m_record.forgetObserver(this);
}

void Registro::createControls()
{
    Accessibility::install();
    // A window of its own beside the clock, as the main window is: not a dialog.
    Accessibility::setRole(this, QAccessible::Window);

    m_model = new RecordTableModel(m_record, m_locale, this);
    m_table = new RecordTable(this);
    m_table->setObjectName(QStringLiteral("Tabella"));
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    m_table->setAlternatingRowColors(true);
    // Rows of one height, so a game of thousands of moves is laid out at once.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->setAccessibleName(QStringLiteral("Tabella dei tempi"));

    m_chart = new RecordChart(m_record, m_locale, this);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (int i = 0; i < CommandCount; ++i) {
        const Command &command = Commands[i];
        auto *button = new QPushButton(QString::fromUtf8(command.caption), this);
        button->setObjectName(controlName(QStringLiteral("Comando"), i));
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->setShortcut(QKeySequence(QString::fromLatin1(command.shortcut)));
        button->setAccessibleName(QString::fromUtf8(command.spokenName));
        button->setAccessibleDescription(QString::fromUtf8(command.description));
        button->setToolTip(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(command.description),
                                                         QString::fromLatin1(command.shortcut)));
        connect(button, &QPushButton::clicked, this, [this, i] { ComandoClick(i); });
        m_buttons[static_cast<std::size_t>(i)] = button;
        buttons->addWidget(button);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_chart, 1);
    layout->addLayout(buttons);
    m_table->setFocus(Qt::OtherFocusReason);
    m_table->scrollToBottom();
}

QSize Registro::sizeHint() const
{
    // Room for the six columns and a dozen rows above a chart a game's time trouble shows in.
    return {680, 640};
}

void Registro::rowAppended(std::size_t index)
{
    m_model->rowAppended(index);
    m_chart->recordChanged();
    m_table->scrollToBottom();
}

void Registro::recordCleared()
{
    m_model->recordCleared();
    m_chart->recordChanged();
}

void Registro::closeEvent(QCloseEvent *event)
{
    if (m_dialogsOpen > 0) {
        event->ignore();
        return;
    }
    FormWidget<Form>::closeEvent(event);
}

void Registro::ComandoClick(int index)
{
    switch (index) {
    case 0:
        ++m_dialogsOpen;
        saveCsv();
        --m_dialogsOpen;
        break;
    case 1:
        ++m_dialogsOpen;
        writePgnTimes();
        --m_dialogsOpen;
        break;
    case 2:
        requestUnload();
        break;
    default:
        break;
    }
}

void Registro::refuse(const QString &message)
{
    QMessageBox::warning(this, Title, message);
}

QString Registro::chooseFile(const FileChoice &choice)
{
    const bool saving = choice.suffix != nullptr;
    QFileDialog dialog(this, QString::fromUtf8(choice.title), m_folder,
                       QString::fromUtf8(choice.filter));
    dialog.setObjectName(QString::fromLatin1(choice.name));
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (saving) {
        dialog.setDefaultSuffix(QString::fromLatin1(choice.suffix));
        dialog.selectFile(choice.suggestedName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().constFirst();
    m_folder = withoutFile(path);
    return path;
}

bool Registro::saveWhole(const QString &path, std::string_view bytes)
{
    const QString why
        = writeWholeFile(path, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!why.isEmpty())
        refuse(QStringLiteral("Il file %1 non è stato salvato: %2.").arg(fileName(path), why));
    return why.isEmpty();
}

void Registro::saveCsv()
{
    const QString path
        = chooseFile({"SalvaCSV", "Salva CSV", "Tabelle CSV (*.csv);;Tutti i file (*)", "csv",
                      QStringLiteral("tempi.csv")});
    if (!path.isEmpty())
        saveWhole(path, RecordText::csvText(m_record, m_locale));
}

void Registro::writePgnTimes()
{
    const char *const filter = "Partite PGN (*.pgn);;Tutti i file (*)";
    const QString source = chooseFile({"ApriPGN", "Apri la partita in PGN", filter});
    if (source.isEmpty())
        return;
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(QStringLiteral("Il file %1 non si può leggere: %2.")
                   .arg(fileName(source), file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // The reader and the writer refuse a file alike; nothing is written then.
    const auto unreadable = [&](const PgnReadError &error) {
        refuse(QStringLiteral("Il file %1 non è una partita in PGN leggibile (riga %2): %3. "
                              "Non è stato scritto nulla.")
                   .arg(fileName(source))
                   .arg(error.line)
                   .arg(QString::fromStdString(error.why)));
    };

    const auto listed = listPgnGames(view);
    if (const auto *error = std::get_if<PgnReadError>(&listed)) {
        unreadable(*error);
        return;
    }
    const auto &games = std::get<std::vector<PgnGameInfo>>(listed);
    if (games.empty()) {
        refuse(QStringLiteral("Il file %1 non contiene partite.").arg(fileName(source)));
        return;
    }
    int game = 0;
    if (games.size() > 1) {
        const std::optional<int> picked = GameList::pickGame(games, this);
        if (!picked)
            return;
        game = *picked;
    }

    // A new name beside the original: the chosen file is overwritten only when the user
    // names it.
    const QString target
        = chooseFile({"SalvaPGN", "Salva la partita con i tempi", filter, "pgn",
                      QFileInfo(source).completeBaseName() + QStringLiteral("-tempi.pgn")});
    if (target.isEmpty())
        return;
    const auto written
        = writePgnClockTimes(view, game, pgnClockedMoves(m_record), m_record.setup());
    if (const auto *error = std::get_if<PgnReadError>(&written)) {
        unreadable(*error);
        return;
    }
    const auto &result = std::get<PgnWriteResult>(written);
    if (!saveWhole(target, result.bytes))
        return;
    if (result.gameHalfMoves != result.recordHalfMoves)
        QMessageBox::information(
            this, Title,
            QStringLiteral("La partita ha %1 semimosse e il registro %2: i tempi sono andati "
                           "alle prime %3.")
                .arg(result.gameHalfMoves)
                .arg(result.recordHalfMoves)
                .arg(std::min(result.gameHalfMoves, result.recordHalfMoves)));
}

void Registro::showForm()
{
    const bool opening = !isVisible();
    FormWindow::show(this);
    if (opening)
        m_announcer.announce(QString::fromStdString(
            RecordText::openingSentence(Title.toStdString(), m_record.moveCount())));
}

void Registro::keyPressEvent(QKeyEvent *event)
{
    // What the main window does with a key, it does with it from here: a table key ends a
    // move, the space bar starts and stops the clock, F12 tells the times.
    if (m_clockWindow) {
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                       event->nativeVirtualKey(), event->nativeModifiers(), event->text(),
                       event->isAutoRepeat(), static_cast<quint16>(event->count()));
        QApplication::sendEvent(m_clockWindow, &copy);
        event->setAccepted(copy.isAccepted());
        return;
    }
    FormWidget<Form>::keyPressEvent(event);
}

void Registro::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
}

bool Registro::focusNextPrevChild(bool)
{
    // Tab is a key of the clock's table: it ends a move, it does not move the focus.
    return false;
}
