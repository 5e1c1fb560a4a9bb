// What the sequencer window shows for its logic, and its page and key handlers.
#include "Colors.h"
#include "SequencerWindow.h"
#include "TestLogger.h"
#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>

namespace {
// Tab indexes of PageControl2, in the order in which buildPages() adds the tabs.
enum Page { RunPage, LogPage, EditPage, InfoPage, RepairPage };
// Memo heights without and with a picture. From the memo's top at 30 the short one ends at 30 + 99
// = 129, clear of Image1 at 133.
constexpr int MessageTall = 290, MessageShort = 99;

}

void TSequencer::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // A resize can arrive before the constructor has made the tabs. At the start height of 665 the
    // tabs get 665 - 29 = 636 and the path label starts at 640.
    if (PageControl1) {
        PageControl1->resize(width(), height() - 29);
        Label1->setGeometry(8, height() - 25, width() - 16, 20);
    }
}

// Handles key releases in the barcode field and resizes of the page around Panel2. A page 1045
// wide puts the 945 wide panel at (1045 - 945) / 2 = 50. Both events still go on to their widget,
// as the base class does not consume them.
bool TSequencer::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == RepairBarcode && e->type() == QEvent::KeyRelease)
        RepairBarcodeKeyUp();
    else if (Panel2 && watched == Panel2->parentWidget() && e->type() == QEvent::Resize)
        Panel2->move((Panel2->parentWidget()->width() - Panel2->width()) / 2, Panel2->y());
    return QWidget::eventFilter(watched, e);
}

// The step list is shared by all pages, so its check marks change meaning with the page: the
// editor sets them on Edit, and Run starts with none. The other pages leave them as they are.
void TSequencer::PageControl2Change()
{
    switch (PageControl2->currentIndex()) {
    case EditPage:
        m_editor.markEnabledSteps();
        break;
    case RunPage:
        for (int i = 0; i < SequenceSteps->count(); ++i)
            setStepChecked(i, false);
        break;
    case RepairPage:
        SelectedRepairdirectory->setText(state.sLogDir);
        RepairBarcode->setFocus();
        break;
    default:
        break;
    }
}

// Runs on every key release, so also for each typed character. When the look-up returns false,
// memo and field stay untouched; after a hit the text is selected and after a miss cleared, so the
// next scan replaces it either way.
void TSequencer::RepairBarcodeKeyUp()
{
    TestLogger::LookUp found;
    if (!TestLogger::lookUpReport(state.sLogDir, RepairBarcode->text(), found))
        return;
    if (found.found) {
        RepairMemo->setPlainText(found.text);
        RepairBarcode->selectAll();
    } else {
        RepairMemo->setPlainText(QStringLiteral("NO DATA FOUND"));
        RepairBarcode->clear();
    }
}

// ---- step list

namespace {
QListWidgetItem *stepItem(const QString &text)
{
    auto *item = new QListWidgetItem(text);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // A list item shows its check box only once a check state has been stored, so even "unchecked"
    // must be set.
    item->setCheckState(Qt::Unchecked);
    return item;
}
}

void TSequencer::setStepItems(const QStringList &items)
{
    SequenceSteps->clear();
    for (const QString &text : items)
        SequenceSteps->addItem(stepItem(text));
    // No step is selected after a refill; selectedStep() then returns -1.
    SequenceSteps->setCurrentRow(-1);
}

void TSequencer::insertStepItem(int index, const QString &text) { SequenceSteps->insertItem(index, stepItem(text)); }
// takeItem() hands the item over to the caller, hence the delete. For a row that does not exist it
// returns null and nothing happens.
void TSequencer::removeStepItem(int index) { delete SequenceSteps->takeItem(index); }

void TSequencer::setStepText(int index, const QString &text)
{
    if (QListWidgetItem *item = SequenceSteps->item(index))
        item->setText(text);
}

void TSequencer::selectStep(int index) { SequenceSteps->setCurrentRow(index); }
int TSequencer::selectedStep() const { return SequenceSteps->currentRow(); }

void TSequencer::setStepChecked(int index, bool on)
{
    if (QListWidgetItem *item = SequenceSteps->item(index))
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// ---- run controls

void TSequencer::setStatusPanel(quint32 colour, const QString &caption, bool large)
{
    // The large form reaches from 400 to 495 and covers the YES and NO buttons (404 to 460), so
    // the panel must also be raised above them.
    StatusPanel->setGeometry(StatusPanel->x(), large ? 400 : 464, StatusPanel->width(), large ? 95 : 32);
    StatusPanel->raise();
    Ctl::setColor(StatusPanel, colour);
    StatusPanel->setText(caption);
}

// Clears the check marks through PageControl2Change() only if another page was in front; without a
// page change no signal comes.
void TSequencer::showRunPage() { PageControl2->setCurrentIndex(RunPage); }

void TSequencer::setRunning(bool on)
{
    BitBtn1->setEnabled(!on);
    btnUserYes->setEnabled(on);
    btnUserNo->setEnabled(on);
    btnCancel->setEnabled(on);
    // The script does not change under a run.
    for (QPushButton *b : {New, BitBtn8, BitBtn9, Button2, BitBtn7, BitBtn3, BitBtn4})
        b->setEnabled(!on);
    // buildRunArea() calls this before wireKeys() has made the actions, so they can still be null
    // here.
    for (QAction *a : {Save2, Reload1})
        if (a)
            a->setEnabled(!on);
}

void TSequencer::setGoodCounter(int n) { GoodCounter->setText(QString::number(n)); }
void TSequencer::setBadCounter(int n) { BadCounter->setText(QString::number(n)); }
void TSequencer::setTotalTime(const QString &text) { dspTotalTime->setText(text); }
void TSequencer::setTimeoutText(const QString &text) { TimeoutText->setText(text); }
void TSequencer::setMeasurement(const QString &text) { dspMeasurementValue->setText(text); }

// ---- Message memo

void TSequencer::messageClear() { Message->clear(); }
void TSequencer::messageAdd(const QString &line) { Message->appendPlainText(line); }

void TSequencer::messageSetLine(int index, const QString &text)
{
    QTextDocument *doc = Message->document();
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    // Even an empty document has one block. For index 3 in a cleared memo, three blocks are added
    // until the count is 4 and block 3 exists.
    while (doc->blockCount() <= index)
        end.insertBlock();
    QTextCursor line(doc->findBlockByNumber(index));
    // Selects the line's text without its line end, so insertText() replaces just this line and
    // the following ones stay.
    line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    line.insertText(text);
}

void TSequencer::setMessageColor(quint32 colour) { Ctl::setColor(Message, colour); }

void TSequencer::setMessageFontSize(int points)
{
    QFont f = Message->font();
    f.setPointSize(points);
    Message->setFont(f);
}

bool TSequencer::showPicture(const QString &path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    // A file that cannot be decoded leaves the page as it was; memo and picture change only after
    // a successful read.
    if (image.isNull())
        return false;
    Image1->setPixmap(QPixmap::fromImage(image));
    Image1->show();
    Message->resize(Message->width(), MessageShort);
    return true;
}

void TSequencer::hidePicture()
{
    Image1->hide();
    Image1->clear();
    Message->resize(Message->width(), MessageTall);
}

// ---- Sequence log

void TSequencer::logClear()
{
    SequenceLog->clear();
    // Must be reset together with the text, as logAdd() decides by this count whether an empty
    // document already holds a line.
    m_logLines = 0;
}

void TSequencer::logAdd(const QString &line)
{
    // An empty first line stays a line of its own.
    if (m_logLines > 0 && SequenceLog->document()->isEmpty()) {
        // appendPlainText() writes into the existing block of an empty document. After a first
        // line "" the next line "A" would take its place; the inserted block keeps both. From then
        // on the document is no longer empty and the normal branch serves.
        QTextCursor end(SequenceLog->document());
        end.movePosition(QTextCursor::End);
        end.insertBlock();
        end.insertText(line);
    } else {
        SequenceLog->appendPlainText(line);
    }
    ++m_logLines;
}

void TSequencer::logWarning(const QString &line)
{
    logAdd(line);
    // The line just added is the last block. With line breaks inside the text, only its last part
    // would turn red.
    QTextCursor cursor(SequenceLog->document()->lastBlock());
    cursor.select(QTextCursor::BlockUnderCursor);
    QTextCharFormat red;
    red.setForeground(bgr(Clr::Red));
    cursor.mergeCharFormat(red);
}

// ---- script display

void TSequencer::setScriptPath(const QString &path) { Label1->setText(path); }

void TSequencer::showScriptInfo(const ScriptInfo &info, qint32 checksumMustBe)
{
    ScriptName->setText(info.ScriptName);
    ScriptVersion->setText(info.ScriptVersion);
    ScriptSchangeDate->setText(info.ScriptLastChangeDate);
    ScriptChecksum->setText(QString::number(info.ScriptCheckSum));
    // Filled even while the field is hidden, so infoFields() delivers the computed checksum in
    // either mode.
    CheckSumMustBe->setText(QString::number(checksumMustBe));
}

SequencerView::InfoFields TSequencer::infoFields() const
{
    // The order must match the members of InfoFields. All are strings, so a swap would compile
    // unnoticed.
    return {ScriptName->text(), ScriptVersion->text(), ScriptSchangeDate->text(), ScriptChecksum->text(), CheckSumMustBe->text()};
}

void TSequencer::setChangeDate(const QString &text) { ScriptSchangeDate->setText(text); }
// isHidden() asks for the field's own flag. isVisible() would also be false whenever another page
// is in front.
bool TSequencer::checksumEditMode() const { return !CheckSumMustBe->isHidden(); }


