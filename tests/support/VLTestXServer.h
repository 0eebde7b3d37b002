#pragma once

#include <QProcess>
#include <QString>

// An X server of its own for one test (Xvfb, which picks a free display and names it once it
// accepts connections), stopped with the object. The test's widgets stay offscreen; the server
// is for what speaks X itself (key grabs, xdotool).
class VLTestXServer
{
public:
    VLTestXServer();
    ~VLTestXServer();

    bool isRunning() const { return !mDisplay.isEmpty(); }
    // ":N"
    QString display() const { return mDisplay; }
    // Runs an X client (xdotool ...) against the server; its exit status (-1: did not run).
    int run(const QString& program, const QStringList& arguments) const;

private:
    QProcess mServer;
    QString mDisplay;
};
