#pragma once
// Settings of the update library, read from "fetchnova.ini" beside the library file.
#include <QString>

struct UpdateSettings {
    // [Server]: initial texts of the server boxes and the proxy of the second attempt.
    QString host = QStringLiteral("ftp.velmo.invalid");
    QString userId = QStringLiteral("r903316");
    QString password;   // no built-in value: it comes from the settings file
    QString proxyHost = QStringLiteral("ftpproxy.velmo.invalid");
    int proxyPort = 21;
    // [Security] PublicKeyFile: another Ed25519 public key (PEM or raw 32 bytes).
    QString publicKeyFile;
    // [Timing], milliseconds.
    int connectTimeOut = 5000;
    int fileTimeOut = 600000;
    int retryDisconnectTimeOut = 1000;
    int countdownInterval = 1000;
    int autoStartInterval = 500;
    int retryInterval = 500;

    // Reads the file when it exists; missing values keep their defaults.
    static UpdateSettings load(const QString &iniPath);
    // Folder of the library file itself.
    static QString libraryFolder();
};
