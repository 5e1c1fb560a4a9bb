#pragma once
#include <vector>
// The controls that the poll tick, the live refresh and the link's signals write, resolved once
// by object name when the window is built (Ctl::require, NamedControls.h), so that nothing is
// looked up by name while the program polls. The live values' displays come from the live-field
// table (LiveFields), one per shown field; the typed members are the other controls the program
// reads or writes, each named once. Tests walk both to prove that every name exists.
#include "Controls.h"
#include <QList>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QTabWidget;

// Controls of the main window itself (MainFormUi builds them).
#define HXQ_MAIN_CONTROLS(X)                                                                             \
    X(QTabWidget, PageControl2) X(QCheckBox, CheckBox1) X(QLineEdit, comEdit) X(TShape, ComStatus)       \
    X(QLineEdit, dspCurrentComportUser) X(TStaticText, dspConnectionStatus)                              \
    X(TShape, dspConnectionStatusPanel) X(TStaticText, StaticText2) X(TShape, CM0) X(TShape, CM1)        \
    X(TShape, CM2) X(TShape, HP0) X(TShape, HP1) X(TShape, HP2) X(QWidget, dspErrorPanel)                \
    X(QWidget, dspErrorPanel2) X(QWidget, dspErrorPanel3) X(QWidget, dspErrorPanel4)                     \
    X(QWidget, Error1Center) X(QWidget, Error2Center) X(QWidget, Error3Center) X(QWidget, Error4Center)  \
    X(QWidget, btnCooling1) X(QWidget, btnCooling2) X(QWidget, btnCooling3)                              \
    X(QWidget, btnCancelWriteToEEProm) X(QWidget, btnWritePartialTempSettings)                           \
    X(QWidget, btnWritePartialActivatorSettings) X(QWidget, btnWrtEeprom)                                \
    X(QWidget, btnReadEEPromSettings) X(QWidget, btnCompareEEProm) X(QWidget, btnModeStby)               \
    X(QWidget, btnHeating) X(QWidget, btnHeatingBoost) X(QWidget, btnWritePariallyToEEProm)              \
    X(QWidget, btnWriteNetworkGroupID) X(QWidget, btnWriteNetworkID) X(QWidget, dspOutput11)             \
    X(QWidget, dspOutput22) X(QWidget, Image13) X(QWidget, lblOutputs) X(QWidget, dspWindowContact)      \
    X(QWidget, dspSetpointTemp) X(QWidget, dspRoomTemerature) X(QWidget, dspInletTemperature)            \
    X(QWidget, dspVentilatorSpeed)

#define HXQ_CONTROL_MEMBER(Type, name) Type *name = nullptr;

struct MainControls {
    HXQ_MAIN_CONTROLS(HXQ_CONTROL_MEMBER)
    // The display of each live field, by its index in the live-field table (none for a field
    // that is only logged).
    std::vector<QWidget *> liveFields;

    // Every member by its object name below form.
    void resolve(QWidget *form);
    static QStringList names();
};
