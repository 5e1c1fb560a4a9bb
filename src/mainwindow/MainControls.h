#pragma once
#include <vector>
// The controls that the poll tick, the live refresh and the link's signals write, resolved once
// by object name when the window is built (Ctl::require, NamedControls.h), so that nothing is
// looked up by name while the program polls. Each list names every control once; the lists are
// also what tests walk to prove that every name exists.
#include "Controls.h"
#include <QList>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QTabWidget;

// Controls of the main window itself (MainFormUi builds them).
#define HXQ_MAIN_CONTROLS(X)                                                                             \
    X(QTabWidget, PageControl2)                                                                           \
    X(QCheckBox, CheckBox1) X(QLineEdit, comEdit) X(TShape, ComStatus) X(QLineEdit, dspCurrentComportUser) \
    X(TStaticText, dspConnectionStatus) X(TShape, dspConnectionStatusPanel) X(TStaticText, StaticText2)   \
    X(TShape, CM0) X(TShape, CM1) X(TShape, CM2) X(TShape, HP0) X(TShape, HP1) X(TShape, HP2)              \
    X(QWidget, dspErrorPanel) X(QWidget, dspErrorPanel2) X(QWidget, dspErrorPanel3) X(QWidget, dspErrorPanel4) \
    X(QWidget, Error1Center) X(QWidget, Error2Center) X(QWidget, Error3Center) X(QWidget, Error4Center)    \
    X(QCheckBox, bFlagIgnoreErrors)                                                                       \
    X(QWidget, btnCooling1) X(QWidget, btnCooling2) X(QWidget, btnCooling3) X(QWidget, btnCancelWriteToEEProm) \
    X(QWidget, btnWritePartialTempSettings) X(QWidget, btnWritePartialActivatorSettings) X(QWidget, btnWrtEeprom) \
    X(QWidget, btnReadEEPromSettings) X(QWidget, btnCompareEEProm) X(QWidget, btnModeStby) X(QWidget, btnHeating) \
    X(QWidget, btnHeatingBoost) X(QWidget, btnWritePariallyToEEProm) X(QWidget, btnWriteNetworkGroupID)   \
    X(QWidget, btnWriteNetworkID)                                                                         \
    X(QWidget, dspOutput11) X(QWidget, dspOutput22) X(QWidget, Image13) X(QWidget, lblOutputs)             \
    X(QWidget, dspWindowContact) X(QWidget, dspConnectorPins)                                             \
    X(QWidget, dspSetpointTemp) X(QWidget, dspRoomTemerature) X(QWidget, dspInletTemperature)             \
    X(QWidget, dspVentilatorSpeed) X(QWidget, dspTemperatureDipswitchSelected)                            \
    X(QWidget, dspVentilatorDipswitchSelected) X(QWidget, dspVersionInfo2)                                \
    X(QWidget, dspHeatingSetpoint) X(QWidget, dspnTModultateTemperature) X(QWidget, dspnHeatingDeadband)  \
    X(QWidget, dspDeadbandRoomActive) X(QWidget, dspnTInletMin) X(QWidget, dspInletDeadband)              \
    X(QWidget, dspDeadBandInletActive) X(QWidget, dspBoostQueTime) X(QWidget, dspBoostTime)               \
    X(QWidget, dspPWMComfort) X(QWidget, dspPWMBoost) X(QWidget, dspComfortStateActive)                   \
    X(QWidget, dspBoostStatus) X(QWidget, dspHeatingBoostTimeToGo) X(QWidget, dspHeatingBoostTime1)       \
    X(QWidget, dspHeatingBoostTime2) X(QWidget, dspBoostQueTimeToGo) X(QWidget, dspBoostQueTimeLoaded)    \
    X(QWidget, dspThermostatModeHeatingActive) X(QWidget, dspThermostatHeatingDeadband)                   \
    X(QWidget, dspThermostatHeatingDeadbandActive) X(QWidget, dspAutoTSetModeActive)                      \
    X(QWidget, dspAutoTSetCounter1) X(QWidget, dspAutoTSetCounter2) X(QWidget, dspAutoTSetMem)            \
    X(QWidget, dspSetpointTemp1) X(QWidget, dspSetpointTemp2) X(QWidget, dspSetpointTemp3)                \
    X(QWidget, dspPWMCoolingStand1) X(QWidget, dspPWMCoolingStand2) X(QWidget, dspPWMCoolingStand3)       \
    X(QWidget, dspMinDTTroomTinlet) X(QWidget, dspCoolingDeadbandTInletActive)                            \
    X(QWidget, dspThermostatModeCoolingActive) X(QWidget, dspThermostatCoolingDeadband)                   \
    X(QWidget, dspThermostatCoolingDeadbandActive) X(QWidget, dspSampleCounter)                           \
    X(QWidget, dspTemperatureTrend) X(QWidget, dspAvgRoomTemerature) X(QWidget, dspAvgRoomTemeratureXTime) \
    X(QWidget, dspAvgInletTemerature) X(QWidget, dspVersionInfo) X(QWidget, dspRemoteCounter)             \
    X(QWidget, dspVentilatorSpeed2) X(QWidget, dspAutoboostEnabled) X(QWidget, dspAutoboostDeadband)      \
    X(QWidget, dspAutoboostWaitTime) X(QWidget, dspAutoboostCounter) X(QWidget, dspAutoboostStrartEnabled) \
    X(QWidget, dspAutoTSetPWMExtra) X(QWidget, dspAutoTSetTKMin) X(QWidget, sdpStartupMode)               \
    X(QWidget, dspHeatingEnabled) X(QWidget, dspCoolingEnabled) X(QWidget, dspButtonEnabled)              \
    X(QWidget, dspBlowResidualHeat) X(QWidget, sdpFrostprotectionEnabled) X(QWidget, dspFrostprotectionTemp) \
    X(QWidget, dspFrostprotectionDeadband) X(QWidget, dspDeadbandFrostprotectionActive)                   \
    X(QWidget, dspnMinVentilatorPWM) X(QWidget, sdpVentilatorTypeSelected) X(QWidget, dspMyNetworkID)     \
    X(QWidget, dspMyNetworkGroupID) X(QWidget, dspSendChangeToNetwork) X(QWidget, dspOutput1)             \
    X(QWidget, dspOutput2) X(QWidget, dspStatus) X(QWidget, dspAnalogInput) X(QWidget, dspPipesystem)     \
    X(QWidget, dspAutologModeActive) X(QWidget, dspProdYearWeek) X(QWidget, dspProdBatch)                 \
    X(QWidget, dpsProdSerialNr) X(QWidget, dspTestinfo) X(QWidget, dspTestresult)

#define HXQ_CONTROL_MEMBER(Type, name) Type *name = nullptr;

struct MainControls {
    HXQ_MAIN_CONTROLS(HXQ_CONTROL_MEMBER)
    // The display of each live field, by its index in the live-field table (none for a field
    // that is only logged).
    std::vector<QWidget *> liveFields;

    // Every member by its object name below form.
    void resolve(QWidget *form);
    static QStringList names();
    // Titles of the live fields that have a display.
    static QStringList liveFieldNames();
};
