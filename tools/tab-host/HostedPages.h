#pragma once

#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class Clock;
class Defaults;
class Haptics;
class QWidget;
class Random;
class Scheduler;

// What a page is made over: the services the app's hub hands its models.
struct HostServices {
    Clock& clock;
    Scheduler& scheduler;
    Random& random;
    Defaults& defaults;
    Haptics& haptics;
};

// One page the host can show, picked by its name on the command line.
struct HostedPage {
    QString name;
    QString about; // one line for --list
    QSize size;    // the room the panel gives the page
    // Makes the page with the models it needs, all owned by `owner`. A QMenu
    // is shown as a menu that opens over the host window.
    std::function<QWidget*(HostServices& services, QWidget* owner)> make;
    // A page of the cat window, an ordinary window in the desktop's palette;
    // the others are the shelf panel's, on its dark colour.
    bool inWindow = false;
};

const std::vector<HostedPage>& hostedPages();
const HostedPage* hostedPage(const QString& name);
