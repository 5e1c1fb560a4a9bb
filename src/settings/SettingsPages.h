#pragma once
// The three settings pages of the main window ("Temp settings", "Activator settings", "Common
// settings") and the table buttons, built from the memory map in loops into the parents the
// host gives. Owns the field tables, the colour states, the checks as the fields run them and
// the settings-table handlers. Knows no main window: the host hands in what it needs.
//
// The table buttons are built at once; the three pages when first needed (one of them shown, or
// one of their controls asked for). Until then every field's value, colour, hint and typing
// limit lives in a record of its own, and the checks and click handling run on the record;
// building hands the record to the controls, which hold the values from then on.
#include "FieldChecks.h"
#include "SettingFields.h"
#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>

class DialogService;
class MainState;
class MessageView;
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

class SettingsPages : public QObject, public SettingFields {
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
        MainState &state;                        // user level, settings folder
        DialogService &dialogs;
        std::function<MessageView *()> messages;  // the message window, once it exists
        StandardSpeedSink standardSpeeds;        // the calculator's standard speeds
        QWidget *dialogParent = nullptr;
    };

    SettingsPages(const Parents &parents, Host host, QObject *parent = nullptr);

    // Builds the three pages and shows the record in them; once only.
    void build();
    bool isBuilt() const { return m_built; }

    // --- field tables: the accessors below build the pages when they are not built yet
    static constexpr int TempEntries = 9;        // TSET .. BOOSTTIME, number label
    static constexpr int VentilatorEntries = 8;  // COMFORT .. MINVENTSPEED, number label, activator label
    std::array<std::array<QWidget *, TempEntries>, EEPromMap::ProfileRows> TempSettingEdits{};
    std::array<std::array<QWidget *, VentilatorEntries>, EEPromMap::ProfileRows> VentilatorSettingEdits{};
    std::array<QWidget *, EEPromMap::CommonCount> CommonSettingControls{};
    QWidget *tempSettingEdit(int row, int column);        // nullptr outside the table
    QWidget *ventilatorSettingEdit(int row, int column);
    // The control of a setting, and the row label of a common setting.
    QWidget *control(const EEPromMap::Setting &s);
    QWidget *label(const EEPromMap::Setting &s);
    TSettingEdit *edit(const EEPromMap::Setting &s);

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

    // --- start-up: tables, white number labels, one check per field, hidden row 0, cleared fields
    void buildSettingFieldTables();
    // New items of a radio group; none chosen.
    void setItems(const EEPromMap::Setting &s, const QStringList &items);
    static QStringList startupModeItems();
    static QStringList analogInputItems();   // without the variants' "Temperature Setpoint"

    // --- checks and handlers
    void CheckGeheleGetallen(TSettingEdit *edit, bool leaving);
    void CheckKommaGetallen(TSettingEdit *edit, bool leaving);
    void bHeatingEnabledClick(QCheckBox *box);
    void nStartupmodeClick();
    void nAnalogInputModeClick();
    void nPipeSystemChange();
    void PowerSupplyTypeClick();
    void BitBtn5Click();
    void BitBtn6Click();
    void Shape22MouseUp(int tag);
    FieldChecks::PowerSupply powerSupply() const;   // 24 W until the pages are built

    // --- settings tables
    // Reads a table into the fields; reports a missing file and a value that is not a number.
    void ReadSettingsFromFile(const QString &path);
    void btnOpenClick();
    void btnSaveClick();
    void btnDeleteTableClick();

    // --- SettingFields
    QString text(const EEPromMap::Setting &s) const override;
    void setText(const EEPromMap::Setting &s, const QString &text) override;
    bool ticked(const EEPromMap::Setting &s) const override;
    void setTicked(const EEPromMap::Setting &s, bool on) override;
    int itemIndex(const EEPromMap::Setting &s) const override;
    void setItemIndex(const EEPromMap::Setting &s, int index) override;
    int itemCount(const EEPromMap::Setting &s) const override;
    quint32 colour(const EEPromMap::Setting &s) const override;
    void setColour(const EEPromMap::Setting &s, quint32 colour) override;
    quint32 labelColour(const EEPromMap::Setting &s) const override;
    void setLabelColour(const EEPromMap::Setting &s, quint32 colour) override;
    quint32 windowColour() const override;
    void check(const EEPromMap::Setting &s, bool leaving) override;
    void ClearSettingFields() override;
    void ColorSettingFields(double colour) override;

signals:
    void built();   // the pages exist and show the fields' values

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A field while the pages are not built: what its control would hold.
    struct FieldRecord {
        QString text;
        bool ticked = false;
        int item = -1;
        QStringList items;
        std::optional<quint32> colour;   // none: the page's colour shows through
        quint32 labelColour = 0;
        QString hint;
        int typingLimit = 32767;
    };
    void initRecord();
    void showRecord();
    void applyStartLook();
    FieldRecord &record(const EEPromMap::Setting &s) { return m_record[size_t(s.index)]; }
    const FieldRecord &record(const EEPromMap::Setting &s) const { return m_record[size_t(s.index)]; }
    QWidget *pageOf(const EEPromMap::Setting &s) const;
    TSettingEdit *builtEdit(const EEPromMap::Setting &s) const;
    void recordText(const EEPromMap::Setting &s, const QString &text);
    void setHint(const EEPromMap::Setting &s, const QString &hint);
    void setTypingLimit(const EEPromMap::Setting &s, int chars);
    void boxClicked(const EEPromMap::Setting &s);
    void groupClicked(const EEPromMap::Setting &s);

    void buildTemperaturePage(QWidget *page);
    void buildActivatorPage(QWidget *page);
    void buildCommonPage(QWidget *page, QWidget *network);
    void buildTableButtons(QWidget *group);
    QWidget *buildCommonControl(const EEPromMap::Setting &s, QWidget *parent, int x, int y, int labelWidth);
    void wire();
    void runCheck(const EEPromMap::Setting &s, int caret, bool leaving);
    void colourLabel(const char *labelName, quint32 colour);
    QString chosenTable() const;
    UserLevel userLevel() const;

    Parents m_parents;
    Host m_host;
    QPointer<TFileListBox> m_tableList;
    bool m_built = false;
    bool m_startLook = false;   // the start-up's look is due on the pages
    std::array<FieldRecord, EEPromMap::SettingCount> m_record;
    std::array<QWidget *, EEPromMap::SettingCount> m_controls{};
    std::array<QWidget *, EEPromMap::SettingCount> m_labels{};
    QList<QWidget *> m_columnTitles;
};
