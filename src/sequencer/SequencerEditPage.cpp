// The sequencer window's script editor: the Edit page, the step list's context menu and the
// checksum edit mode.
#include "DialogService.h"
#include "Numbers.h"
#include "ScriptFile.h"
#include "SequencerWidgets.h"
#include "SequencerWindow.h"
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QValidator>

using SeqUi::named;

namespace {
// Counted in QString's 16-bit units, so a character outside the basic plane takes two.
constexpr int TextLimit = 300;

// Typing takes digits only; text the program puts in is kept as it is.
class DigitsOnly : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const QString typed = static_cast<QKeyEvent *>(e)->text();
            // Backspace, Ctrl+V and the like give no printable text and pass, so pasted text is
            // not checked here; it meets the number conversion when the step is saved. A typed
            // point or minus sign is swallowed.
            for (QChar ch : typed)
                if (ch.isPrint() && !ch.isDigit())
                    return true;
        }
        return QObject::eventFilter(watched, e);
    }
};

// Refuses typed or pasted text beyond the limit; text the program puts in is never cut.
class TypingLimit : public QValidator {
public:
    using QValidator::QValidator;
    // QLineEdit drops a change that makes its text Invalid: the 300th character is taken, the
    // 301st is not.
    State validate(QString &input, int &) const override { return input.size() <= TextLimit ? Acceptable : Invalid; }
};

QString numberText(double v) { return Numbers::floatToStr(v); }
}

// Creates the widgets that wireEditor() connects, so it has to run first. The page has no parent
// yet and belongs to the caller.
QWidget *TSequencer::buildEditPage()
{
    auto *page = new QWidget;
    // editPageShown() recognises the page by this name; changing it here alone would stop the
    // check marks from being set after a save.
    page->setObjectName(QStringLiteral("Edit"));
    StepNumber = named(new QLabel(QStringLiteral("Number : "), page), "StepNumber", QRect(8, 6, 200, 20));
    auto edit = [page](const char *name, int y) { return named(new QLineEdit(page), name, QRect(120, y, 440, 24)); };
    caption(QStringLiteral("StepTestName"), page, 8, 34);
    StepNames = named(new QComboBox(page), "StepNames", QRect(120, 32, 440, 24));
    StepNames->setEditable(true);
    // Pressing Enter on a typed name leaves the offered list as it is; the text still counts as
    // the step's name.
    StepNames->setInsertPolicy(QComboBox::NoInsert);
    StepNames->addItems(ScriptEditor::catalogue());
    // Filling an empty combo box selects its first entry; -1 clears that, so no name shows before
    // a step is chosen.
    StepNames->setCurrentIndex(-1);
    caption(QStringLiteral("Timeout"), page, 8, 62);
    StepTimeout = edit("StepTimeout", 60);
    caption(QStringLiteral("UpperLimit"), page, 8, 90);
    StepUpperlimit = edit("StepUpperlimit", 88);
    caption(QStringLiteral("LowerLimit"), page, 8, 118);
    StepLowerLimit = edit("StepLowerLimit", 116);
    // One filter serves all three fields, as it keeps no state. The page owns it.
    auto *digits = new DigitsOnly(page);
    for (QLineEdit *e : {StepTimeout, StepUpperlimit, StepLowerLimit})
        e->installEventFilter(digits);
    caption(QStringLiteral("StringTest"), page, 8, 146);
    StepStringTest = edit("StepStringTest", 144);
    StepEnabled = named(new QCheckBox(QStringLiteral("Step Enabled"), page), "StepEnabled", QRect(120, 172, 200, 24));
    caption(QStringLiteral("Step info"), page, 8, 202);
    StepComment = edit("StepComment", 200);
    caption(QStringLiteral("Image "), page, 8, 230);
    StepImage = edit("StepImage", 228);
    // Each field owns its validator. StringTest has none and takes text of any length QLineEdit
    // allows.
    for (QLineEdit *e : {StepComment, StepImage})
        e->setValidator(new TypingLimit(e));

    New = named(new QPushButton(QStringLiteral("Insert step"), page), "New", QRect(8, 270, 130, 32));
    BitBtn8 = named(new QPushButton(QStringLiteral("Add step"), page), "BitBtn8", QRect(146, 270, 130, 32));
    BitBtn9 = named(new QPushButton(QStringLiteral("Delete step"), page), "BitBtn9", QRect(284, 270, 130, 32));
    BitBtn4 = named(new QPushButton(QStringLiteral("Save as"), page), "BitBtn4", QRect(422, 270, 130, 32));
    Button2 = named(new QPushButton(QStringLiteral("Save (Ctrl+S)"), page), "Button2", QRect(8, 310, 130, 32));
    BitBtn7 = named(new QPushButton(QStringLiteral("Reload"), page), "BitBtn7", QRect(146, 310, 130, 32));
    BitBtn3 = named(new QPushButton(QStringLiteral("Load file"), page), "BitBtn3", QRect(284, 310, 130, 32));
    return page;
}

// Runs once, after the edit page and the step list exist; a second call would connect each button
// twice and run its action twice per click.
void TSequencer::wireEditor()
{
    connect(New, &QPushButton::clicked, this, [this] { NewClick(); });
    connect(BitBtn8, &QPushButton::clicked, this, [this] { BitBtn8Click(); });
    connect(BitBtn9, &QPushButton::clicked, this, [this] { BitBtn9Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { ReadSettingsFileClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    // This signal also fires when the program sets the text. m_showingStep tells the two apart, so
    // showing a step is not taken for a rename.
    connect(StepNames, &QComboBox::editTextChanged, this, [this](const QString &t) {
        if (!m_showingStep)
            StepNamesChange(t);
    });
    // A step chosen by the user shows its fields; the runner's selection during a run does not.
    auto chosen = [this] {
        if (!runner.runActive())
            SequenceStepsClick();
    };
    // Both signals are needed: the first covers the keyboard and changes of row, the second a
    // click on the row that is already current, which brings its stored values back into the
    // fields. A click on another row fills the fields twice with the same values.
    connect(SequenceSteps, &QListWidget::currentRowChanged, this, chosen);
    connect(SequenceSteps, &QListWidget::itemClicked, this, chosen);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Edit1 = PopupMenu1->addAction(QStringLiteral("Report"), this, [this] { Edit1Click(); });
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Steps1 = PopupMenu1->addAction(QStringLiteral("Steps"), this, [this] { Steps1Click(); });
    Steps1->setObjectName(QStringLiteral("Steps1"));
    // Without this policy the list does not send the signal connected below.
    SequenceSteps->setContextMenuPolicy(Qt::CustomContextMenu);
    // The list reports the position relative to its viewport, so it is mapped from there; mapping
    // from the list itself would shift the menu by the frame.
    connect(SequenceSteps, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(SequenceSteps->viewport()->mapToGlobal(p)); });
}

void TSequencer::ChecksumLabelDblClick()
{
    QString answer;
    // False means the dialog was cancelled, and the field stays as it is.
    if (!DialogService::instance().inputQuery(this, QStringLiteral("Scan Product Barcode"), QStringLiteral("Scan Product Barcode"), answer))
        return;
    // The day comes from the host's clock, so the code of the day follows that clock. A wrong
    // answer changes nothing and gives no message.
    if (ScriptEditor::unlocks(answer, m_host.checksumAccessWord(), m_host.now().date()))
        CheckSumMustBe->show();
}

void TSequencer::closeEvent(QCloseEvent *e)
{
    CheckSumMustBe->hide();   // the checksum edit mode ends with the window
    QWidget::closeEvent(e);
}

void TSequencer::showStepFields(int number, const StepData &step)
{
    // Must be true before the name is set and false again at the end; left on, later typing in the
    // name box would no longer rename the step.
    m_showingStep = true;
    StepNumber->setText(QString::number(number));
    StepNames->setEditText(step.sStepTestName);
    for (auto [edit, text] : {std::pair{StepTimeout, numberText(double(step.fTimeOut))}, std::pair{StepUpperlimit, numberText(step.dUpperLimit)},
                              std::pair{StepLowerLimit, numberText(step.dLowerLimit)}, std::pair{StepStringTest, step.sStringTest},
                              std::pair{StepComment, step.sStepComment}, std::pair{StepImage, step.sImage}}) {
        edit->setText(text);
        // Setting the text puts the cursor at its end, so a long text would show only its tail;
        // moving it back shows the beginning.
        edit->setCursorPosition(0);
    }
    StepEnabled->setChecked(step.bEnabled);
    m_showingStep = false;
}

// The way back from showStepFields(). Throws ConvertError for a bad number, which the store's save
// catches before anything is written. The time-out passes the same check as at loading, so a value
// the loader would refuse does not reach the file.
void TSequencer::editorToStep(StepData &step)
{
    // Every number first, so that a conversion error leaves the record as it was.
    const float timeout = ScriptFile::timeout(StepTimeout->text(), StepNames->currentText());
    const double upper = Numbers::strToFloat(StepUpperlimit->text());
    const double lower = Numbers::strToFloat(StepLowerLimit->text());
    step.sStepTestName = StepNames->currentText();
    step.fTimeOut = timeout;
    step.dUpperLimit = upper;
    step.dLowerLimit = lower;
    step.sStringTest = StepStringTest->text();
    step.bEnabled = StepEnabled->isChecked();
    step.sStepComment = StepComment->text();
    step.sImage = StepImage->text();
}

bool TSequencer::editPageShown() const { return PageControl2->currentWidget()->objectName() == QLatin1String("Edit"); }
