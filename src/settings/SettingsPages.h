#pragma once
// The three settings pages of the main window ("Temp settings", "Activator settings", "Common
// settings") and the table buttons: the view of the settings model. The table buttons are built
// at once; the pages when first needed (a settings tab shown, or one of their controls asked
// for). Built, the pages paint every field from the model, repaint what it says has changed and
// hand it what the user does; the model owns every value from the start.
//
// The pages' look (the start-up's, the user level's, the HXQ PRO layout's, the variant's and the
// one the unit shown gives) is the view's own state: kept as it is given, shown on the pages at
// once when they exist and as they are built, in the order start-up, level, HXQ PRO, variant,
// unit. Knows no main window: the host hands in what it needs.
#include "DeviceVariants.h"
#include "SettingsModel.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <array>
#include <optional>

class DialogService;
class MainState;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TFileListBox;
class TPanel;
class TRadioGroup;
class TSettingEdit;
class QWidget;

class SettingsPages : public QObject {
    Q_OBJECT
public:
    struct Parents {
        QWidget *temperature = nullptr;   // panel of "Temp settings"
        QWidget *activator = nullptr;     // panel of "Activator settings"
        QWidget *common = nullptr;        // panel of "Common settings"
        QWidget *network = nullptr;       // the network ID and group panel
        QWidget *tables = nullptr;        // the "Settings" group beside the table list
        TFileListBox *tableList = nullptr;
    };
    struct Host {
        const MainState &state;   // the settings folder
        DialogService &dialogs;
        QWidget *dialogParent = nullptr;
    };

    SettingsPages(const Parents &parents, SettingsModel &model, Host host, QObject *parent = nullptr);

    // Builds the three pages, showing the model and the look; once only. A settings tab shown
    // calls it.
    void build();

    // --- the pages' look
    // Start-up: white number labels; ventilator row 0 and the refresh speeds of rows 1 and 2
    // hidden behind their notes.
    void layoutForStartUp();
    void layoutForLevel(UserLevel level);
    void layoutForHxqPro();
    void layoutForVariant(const DeviceVariants::Variant &variant);
    // What the unit shown gives the pages.
    struct UnitLook {
        int connector = 0;         // connector configuration; outside 1 to 4 the last one stays
        bool autoTSet = false;     // the auto-Tset switch enabled
        QString blowResidual;      // the residual-heat row label
        int tempRow = -1, ventRow = -1;   // the profile rows the DIP switches select (grey)
    };
    void showUnit(const UnitLook &look);

    // --- controls: each accessor builds the pages when they are not built yet
    static constexpr int TempEntries = 9;        // TSET .. BOOSTTIME, number label
    static constexpr int VentilatorEntries = 8;  // COMFORT .. MINVENTSPEED, number label, activator label
    // The control of a setting, and the row label of a common setting.
    QWidget *control(const EEPromMap::Setting &s);
    QWidget *label(const EEPromMap::Setting &s);
    TSettingEdit *edit(const EEPromMap::Setting &s);
    // A control of the pages by its object name.
    QWidget *named(const QString &name);
    // Every name the look reaches (each exists once on the built pages).
    static QStringList lookNames();

    // --- typed controls (nullptr until built)
    TRadioGroup *nStartupmode = nullptr, *nAnalogInputMode = nullptr, *PowerSupplyType = nullptr;
    QCheckBox *bHeatingEnabled = nullptr, *bCoolingEnabled = nullptr, *bButtonEnabled = nullptr,
              *bBlowResidualHeatEnabled = nullptr, *bFrostProtectionEnabled = nullptr, *bSendChangeToNetwork = nullptr,
              *bHeatingThermotstatModeEnabled = nullptr, *bCoolingThermotstatModeEnabled = nullptr,
              *bAutoBoostEnabled = nullptr, *bAutoTSetEnabled = nullptr;
    TSettingEdit *fFrostprotectionTemp = nullptr, *fFrostprotectionDeadband = nullptr, *nMyNetworkID = nullptr,
                 *nMyNetworkGroupID = nullptr, *fHeatingThermostatDeadband = nullptr, *fCoolingThermostatDeadband = nullptr,
                 *nPipeSystem = nullptr, *fAutoboostDeadband = nullptr, *nAutoboostTime = nullptr;
    QLineEdit *Edit140 = nullptr, *Edit141 = nullptr, *Edit142 = nullptr;   // notes over hidden fields
    QPlainTextEdit *HelpTempSettings = nullptr;
    QPushButton *BitBtn5 = nullptr, *BitBtn6 = nullptr, *btnOpen = nullptr, *btnSave = nullptr, *btnDeleteTable = nullptr;
    QWidget *GroupBox9 = nullptr;
    QLabel *Label25 = nullptr, *Label26 = nullptr;
    TPanel *Panel14 = nullptr;

    // --- handlers: each hands the model what the user did
    void bHeatingEnabledClick(QCheckBox *box);   // a key released on a YES/NO box
    void PowerSupplyTypeClick();
    void BitBtn5Click();
    void BitBtn6Click();
    void Shape22MouseUp(int tag);
    void btnOpenClick();
    void btnSaveClick();
    void btnDeleteTableClick();

signals:
    void built();   // the pages exist and show the model

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Look {
        bool startUp = false;
        std::optional<UserLevel> level;
        bool hxqPro = false;
        const DeviceVariants::Variant *variant = nullptr;   // none laid out yet
        bool unitShown = false;
        int connector = 0;           // the last configuration from 1 to 4; 0 none
        bool autoTSet = false;
        QString blowResidual;
        int tempRow = -1, ventRow = -1;
    };

    void buildTemperaturePage(QWidget *page);
    void buildActivatorPage(QWidget *page);
    void buildCommonPage(QWidget *page, QWidget *network);
    void buildTableButtons(QWidget *group);
    QWidget *buildCommonControl(const EEPromMap::Setting &s, QWidget *parent, int x, int y, int labelWidth);
    void resolveNames();
    void wire();
    // Shows these aspects of the model's field on its control.
    void paint(const EEPromMap::Setting &s, int aspects);
    void paintPowerSupply();
    void applyLook();
    void applyStartUpLook();
    void applyLevelLook();
    void applyHxqProLook();
    void applyVariantLook();
    void applyUnitLook();
    void setNamedVisible(const char *name, bool on);
    void setNamedText(const char *name, const QString &text);
    const EEPromMap::Setting *settingOf(const QObject *control) const;
    QString chosenTable() const;

    Parents m_parents;
    SettingsModel &m_model;
    Host m_host;
    QPointer<TFileListBox> m_tableList;
    bool m_built = false;
    Look m_look;
    std::array<std::array<QWidget *, TempEntries>, EEPromMap::ProfileRows> m_temp{};
    std::array<std::array<QWidget *, VentilatorEntries>, EEPromMap::ProfileRows> m_vent{};
    std::array<QWidget *, EEPromMap::SettingCount> m_controls{};
    std::array<QWidget *, EEPromMap::SettingCount> m_labels{};
    QHash<QString, QWidget *> m_named;
    QList<QWidget *> m_columnTitles;
};
