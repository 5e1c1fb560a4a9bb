#pragma once
// What the program knows about one controller. The main window keeps 250 of these,
// indexed by network ID (MainState::Units). Plain data: every number 0, every text empty.
// TForm1 may alias them: using HXQPLUSUNITS = ::HXQPLUSUNITS; using HXQPLUSINFO = ::HXQPLUSINFO;
#include <QString>
#include <QtGlobal>
#include <array>

struct HXQPLUSINFO {
    qint32 nDeviceType = 0;          // NDI 96: 1 (and 0) HXQ PRO, 2 Solmara heating, 3 HXQ PRO thermostat,
                                     //         4 Solmara heating/refresh, 5 Solmara thermostat
    qint32 nShownDeviceType = 0;     // variant the window was last laid out for (variant layout only)
    float fVersionInfo = 0;          // INF 54; reply checksums are tested from 2.2 on
    float fRoomTemperature = 0;      // INF 29
    float fAvgRoomTemperature = 0;   // INF 30
    float fAvgRoomTemperatureXTime = 0;  // INF 87
    qint32 nTemperatureTrend = 0;    // INF 31
    QString sTemperatureTrend;       // INF 31: "STIJGEND", "DALEND", "NOTAPPLICABLE", "STABIEL"
    quint8 bRoomSensorConnected = 0; // INF 32
    qint32 nOperatingMode = 0;       // INF 33
    qint32 nBoostStatus = 0;         // INF 34
    QString sBoostStatus;            // INF 34: "COUNTDWN1", "COUNTDWN2", "NOT ACTIVE", "IN QUE"
    float fInletTemperature = 0;     // INF 35
    float fAvgInletTemperature = 0;  // INF 36
    quint8 bInletSensorConnected = 0;  // INF 37
    qint32 nVentilatorSpeed = 0;     // INF 38
    qint32 nSampleCounter = 0;       // INF 39
    qint32 nNetworkID = 0;           // INF 51
    char cNetworkGroup = 0;          // INF 52
    qint32 nMinVentilatorPWM = 0;    // INF 41
    qint32 nVentilatorDipswitch = 0; // INF 40 (0 to 9 only)
    quint8 bDeadbandFrostprotectionActive = 0;  // INF 43
    std::array<qint32, 256> EEPromImage{};      // PEE, item = memory address
    quint8 bWaterSensorError = 0;    // status bit 7 (STA, INF 55)
    quint8 bRoomSensorError = 0;     // bit 6
    quint8 bActivatorTypeError = 0;  // bit 5
    quint8 bStatusBit4 = 0;          // bit 4
    quint8 bStatusBit3 = 0;          // bit 3
    quint8 bActivatorOutputError = 0;  // bit 2
    quint8 bOutput1 = 0;             // bit 1 (only when the low nibble is 0..3)
    quint8 bOutput2 = 0;             // bit 0 (only when the low nibble is 0..3)
    qint32 nStatus = 0;              // INF 55
    qint32 nConnectorConfig = 0;     // INF 63
    quint8 bRemoteModeActive = 0;    // INF 64
    quint8 bRemoteValve = 0;         // INF 67
    qint32 nRemoteCounter = 0;       // INF 68
    qint32 nUnitPipeSystem = 0;      // INF 69
    qint32 nAnalogInputValue = 0;    // INF 75
    quint8 nWindowContact = 0;       // INF 76
    quint8 bUnitAutoboostEnabled = 0;  // INF 81
    quint8 bInfoItem78 = 0;          // INF 78
    qint32 nAutoboostCounter = 0;    // INF 77
    qint32 nAutoboostWaitTime = 0;   // INF 82, seconds / 3600
    quint8 bAutoboostStartEnabled = 0;  // INF 79
    float fUnitAutoboostDeadband = 0;   // INF 80
    qint32 nAutoTSetCounter1 = 0;    // INF 83
    qint32 nAutoTSetCounter2 = 0;    // INF 88
    float fAutoTSetPWMExtra = 0;     // INF 89 (whole number)
    float fAutoTSetTKMin = 0;        // INF 90 (whole number)
    quint8 bAutoTSetModeActive = 0;  // INF 84
    float fAutoTSetMem = 0;          // INF 85
    quint8 bAutologModeActive = 0;   // INF 86
    qint32 nProdWeek = 0;            // NDI 92
    qint32 nProdYear = 0;            // NDI 91
    qint32 nProdBatch = 0;           // NDI 93
    qint32 nProdSerialNr = 0;        // NDI 94 (value x 1000, rounded)
    qint32 bTestResultPass = 0;      // NDI 95 (165 = passed)
    std::array<qint32, 5> nTestInfo{};  // NDI 80 to 84
};

struct HXQPLUSUNITS {
    HXQPLUSINFO UnitInfo;
    qint32 nPWMComfort = 0;          // INF 1
    qint32 nPWMBoost = 0;            // INF 2
    float fSetpointTemp = 0;         // INF 3
    float fTModulateTemperature = 0; // INF 4
    float fHeatingDeadband = 0;      // INF 5
    float fTInletMin = 0;            // INF 6
    float fInletDeadband = 0;        // INF 7
    quint8 bDeadbandRoomActive = 0;  // INF 8
    quint8 bDeadBandInletActive = 0; // INF 9
    quint8 bInfoItem10 = 0;          // INF 10
    quint8 bInfoItem11 = 0;          // INF 11
    quint8 bComfortStateActive = 0;  // INF 12
    quint8 bInfoItem13 = 0;          // INF 13
    qint32 nBoostTime = 0;           // INF 14
    float fTemperatureDipswitch = 0; // INF 15
    float fInfoItem16 = 0;           // INF 16
    qint32 nHeatingBoostTimeToGo = 0;  // INF 17
    qint32 nHeatingBoostTime1 = 0;   // INF 18
    qint32 nHeatingBoostTime2 = 0;   // INF 19
    qint32 nBoostQueTime = 0;        // INF 20
    quint8 bBoostQueTimeLoaded = 0;  // INF 21
    qint32 nBoostQueTimeToGo = 0;    // INF 22
    quint8 bThermostatModeHeatingActive = 0;  // INF 57
    float fThermostatHeatingDeadband = 0;     // INF 58
    quint8 bThermostatHeatingDeadbandActive = 0;  // INF 59
    float fRemoteSetpoint = 0;       // INF 65
    float fRemoteTemperature = 0;    // INF 66
    float fSetpointTemp1 = 0;        // INF 94
    float fSetpointTemp2 = 0;        // INF 95
    float fSetpointTemp3 = 0;        // INF 96
    qint32 nPWMCoolingStand1 = 0;    // INF 26
    qint32 nPWMCoolingStand2 = 0;    // INF 27
    qint32 nPWMCoolingStand3 = 0;    // INF 28
    float fMinDTTroomTinlet = 0;     // INF 23
    quint8 bCoolingDeadbandTInletActive = 0;  // INF 24
    quint8 bInfoItem25 = 0;          // INF 25
    quint8 bThermostatModeCoolingActive = 0;  // INF 60
    float fThermostatCoolingDeadband = 0;     // INF 61
    quint8 bThermostatCoolingDeadbandActive = 0;  // INF 62
    qint32 nUnitStartupMode = 0;     // INF 42
    quint8 bUnitHeatingEnabled = 0;  // INF 44
    quint8 bUnitCoolingEnabled = 0;  // INF 45
    quint8 bUnitButtonEnabled = 0;   // INF 46
    quint8 bUnitBlowResidualHeat = 0;  // INF 47
    quint8 bUnitFrostprotectionEnabled = 0;  // INF 48
    float fUnitFrostprotectionTemp = 0;      // INF 49
    float fUnitFrostprotectionDeadband = 0;  // INF 50
    quint8 bUnitSendChangeToNetwork = 0;     // INF 53
    qint32 nUnitAnalogInputMode = 0; // INF 56

    // Back to the empty state (the poll cycle does this to the current unit on disconnection).
    void clear() { *this = HXQPLUSUNITS(); }
};
