// The main window hosts the settings memory operations: its buttons start them, its pages,
// buttons, countdown box and settings panel follow them, and the link hands them the dump.
#include "MainForm.h"
#include "Controls.h"
#include "DialogService.h"
#include "LinkMemoryHost.h"
#include "MessageWindow.h"
#include "ProgramWindows.h"
#include "SettingsModel.h"
#include "SettingsPages.h"
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

// Gives the settings memory operations their hold on the main window: what they ask for is turned
// into page changes and enabled or visible controls. The link's side comes from the LinkMemoryHost
// base, so the form's link must exist before this is constructed.
class MainMemoryHost : public LinkMemoryHost {
public:
    explicit MainMemoryHost(TForm1 &form) : LinkMemoryHost(*form.link), m_form(form) {}

    // Goes through ProgramWindows, so the first call builds the message window.
    MessageView &messages() override { return m_form.windows().messages(); }
    int shownPage() const override { return m_form.ui.PageControl2->currentIndex(); }
    void showPage(int page) override
    {
        m_form.ui.PageControl2->setCurrentIndex(page);
        // Qt signals currentChanged only when the index really changes, so the direct call also
        // covers a request for the page already shown. After a real change the handler runs twice
        // with the same result.
        m_form.PageControl2Change();
    }
    void setWriteRunning(bool on) override
    {
        MainControls &ui = m_form.ui;
        // While a write runs, the pages and the buttons that start reads, writes or compares are
        // off and "cancel" is on; the end of the write reverses this.
        ui.PageControl2->setEnabled(!on);
        if (!on) m_form.PageControl2Change();
        for (QWidget *w : {ui.btnWritePartialTempSettings, ui.btnWritePartialActivatorSettings, ui.btnWrtEeprom,
                           ui.btnWritePariallyToEEProm, ui.btnReadEEPromSettings, ui.btnCompareEEProm})
            w->setEnabled(!on);
        ui.btnCancelWriteToEEProm->setEnabled(on);
    }
    void setReadButtonEnabled(bool on) override { m_form.ui.btnReadEEPromSettings->setEnabled(on); }
    void setCancelEnabled(bool on) override { m_form.ui.btnCancelWriteToEEProm->setEnabled(on); }
    void setWaitBoxVisible(bool on) override { m_form.ui.StaticText2->setVisible(on); }

private:
    TForm1 &m_form;
};

// Order matters: the host is made first because the operations take a reference to it, and the
// link's hooks and the buttons are tied to the finished object. The link and the settings model
// must already exist.
void TForm1::buildSettingsMemory()
{
    m_memoryHost = std::make_unique<MainMemoryHost>(*this);
    m_settingsMemory = std::make_unique<SettingsMemory>(SettingsMemory::Services{
        state, link->live(), sequencerFlags, *settingsModel, link->endurance(), DialogService::instance(), *m_memoryHost, this});
    LinkMemoryHost::connectHooks(link->hooks(), *m_settingsMemory);

    // The handlers below refer to this very object, so m_settingsMemory must not be replaced while
    // they are connected.
    SettingsMemory &m = *m_settingsMemory;
    // The cast is unchecked: the widgets passed in have to be push buttons.
    auto button = [this](QWidget *w, auto fn) { connect(static_cast<QPushButton *>(w), &QPushButton::clicked, this, fn); };
    button(ui.btnWrtEeprom, [&m] { m.writeAllSettings(); });
    button(ui.btnWritePariallyToEEProm, [&m] { m.writeShownPage(); });
    button(ui.btnWritePartialTempSettings, [&m] { m.writeProgRow(); });
    button(ui.btnWritePartialActivatorSettings, [&m] { m.writeProgRow(); });
    button(ui.btnReadEEPromSettings, [&m] { m.readSettings(); });
    button(ui.btnCompareEEProm, [&m] { m.compareSettings(); });
    button(ui.btnCancelWriteToEEProm, [&m] { m.cancelWrite(); });
    button(ui.btnWriteNetworkID, [&m] { m.writeNetworkId(); });
    button(ui.btnWriteNetworkGroupID, [&m] { m.writeNetworkGroup(); });
    connect(StatisticsTimer, &QTimer::timeout, this, [&m] { m.enduranceTick(); });
    connect(ui.PageControl2, &QTabWidget::currentChanged, this, &TForm1::PageControl2Change);
}

void TForm1::PageControl2Change()
{
    QWidget *panel = ctl(QStringLiteral("SettingsPanel"));
    const int page = ui.PageControl2->currentIndex();
    // Returning here also keeps the settings pages unbuilt as long as only pages outside this
    // range are shown.
    if (page < SettingsMemory::TemperaturePage || page > SettingsMemory::CommonPage) {
        panel->hide();
        return;
    }
    settingsPages->build();   // built when first shown
    // Centred across the window, then 5 pixels to the right: an outer width of 1000 and a panel of
    // 800 give x = 105.
    panel->move((outerWidth() - panel->width()) / 2 + 5, 604);
    panel->show();
}
