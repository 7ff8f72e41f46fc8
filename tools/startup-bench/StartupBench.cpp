// quoven_startup_bench: time from process start to the first painted frame
// of the sign-in page, and peak resident memory, for quoven_owner_app
// against a stand-in server the bench starts, next to the same figures for
// a bare Qt window built the same way. Each program runs once to warm the
// caches, then both run --runs times in turn, which one first alternating;
// the medians are compared.
//
// Each pair of runs (the bare window's and the app's) is held to the same
// two cores, the next pair to the next two, round the cores the bench may
// use: the cores of a virtual machine do not run alike (here some ran every
// program a third slower than others, for minutes at a time), and the
// system tends to keep placing a program where it placed it last, so that
// unpinned one program could run all its starts on a slow core and the
// other on a fast one. Held this way both meet every core alike; two, so
// that the app's worker threads still run beside its GUI thread.
//
// The programs report their first frame through one line on standard
// output ("QUOVEN_FIRST_PAINT peak_rss_kb=N ..."); the app does so when
// QUOVEN_STARTUP_PROBE=1 is set. The bench hands each run its clock's
// reading of the launch (QUOVEN_STARTUP_PROBE_LAUNCH_MS), and the line
// carries the milliseconds from there to each step the program reached, on
// its own clock (shell/startup/StartupProbe.h): main() begins, the
// application object exists, the first page is built, its first paint
// begins, the frame is through. Their medians are printed beside the totals,
// so that a change shows in which stretch it gained or lost.

#include "../BenchRow.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <vector>
#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace {

// The steps a program's line may report, in the order they come.
const char *const stepNames[] = {"main", "app", "page", "paint", "frame"};
constexpr int stepCount = int(std::size(stepNames));

struct Sample
{
    double ms = 0;
    double peakMb = 0;
    double steps[stepCount] = {};  // ms since the launch; negative: not reported
    QString imagePlugins;          // as the line names them; empty when it does not
};

struct Figures
{
    double medianMs = 0;
    double minMs = 0;
    double maxMs = 0;
    double peakMb = 0;  // the largest of the runs
    double steps[stepCount] = {};  // medians of the runs that reported each; negative: none did
    QStringList imagePlugins;      // every list the runs reported, once each
};

double median(QList<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The cores this process may run on, in order.
std::vector<int> usableCores()
{
    std::vector<int> cores;
#ifdef Q_OS_LINUX
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &set))
                cores.push_back(cpu);
        }
    }
#endif
    return cores;
}

// The two cores of pair `index`, round `cores`; none (no holding) where
// there are none to choose from.
std::vector<int> coresOfPair(const std::vector<int> &cores, int index)
{
    if (cores.size() < 2)
        return cores;
    const std::size_t first = (std::size_t(index) * 2) % cores.size();
    return {cores[first], cores[(first + 1) % cores.size()]};
}

std::optional<Sample> runOnce(const QString &program, const QProcessEnvironment &env, QString *error,
                              const std::vector<int> &cores = {})
{
    QProcess process;
#ifdef Q_OS_LINUX
    if (!cores.empty()) {
        // In the child, between fork and exec: one system call.
        process.setChildProcessModifier([cores] {
            cpu_set_t set;
            CPU_ZERO(&set);
            for (int cpu : cores)
                CPU_SET(cpu, &set);
            sched_setaffinity(0, sizeof set, &set);
        });
    }
#endif
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment launchEnv = env;
    QElapsedTimer clock;
    launchEnv.insert(QStringLiteral("QUOVEN_STARTUP_PROBE_LAUNCH_MS"),
                     QString::number(QDateTime::currentMSecsSinceEpoch()));
    process.setProcessEnvironment(launchEnv);
    clock.start();
    process.start(program, {});
    if (!process.waitForStarted(10000)) {
        *error = QStringLiteral("could not start ") + program;
        return std::nullopt;
    }
    static const QRegularExpression line(QStringLiteral("QUOVEN_FIRST_PAINT peak_rss_kb=(\\d+)([^\\n]*)\\n"));
    static const QRegularExpression plugins(QStringLiteral("image_plugins=(\\S+)"));
    static const QRegularExpression field(QStringLiteral("(\\w+)_ms=(-?\\d+)"));
    QByteArray output;
    std::optional<Sample> sample;
    while (clock.elapsed() < 30000) {
        if (!process.waitForReadyRead(100) && process.state() == QProcess::NotRunning)
            break;
        output += process.readAllStandardOutput();
        const auto match = line.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            sample = Sample{clock.nsecsElapsed() / 1e6, match.captured(1).toDouble() / 1024.0, {},
                            plugins.match(match.captured(2)).captured(1)};
            std::fill(std::begin(sample->steps), std::end(sample->steps), -1.0);
            for (auto it = field.globalMatch(match.captured(2)); it.hasNext();) {
                const auto step = it.next();
                for (int i = 0; i < stepCount; ++i) {
                    if (step.captured(1) == QLatin1String(stepNames[i]))
                        sample->steps[i] = step.captured(2).toDouble();
                }
            }
            break;
        }
    }
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
    if (!sample)
        *error = QStringLiteral("%1 gave no first-frame line; its errors:\n%2")
                     .arg(program, QString::fromLocal8Bit(process.readAllStandardError().right(2000)));
    return sample;
}

Figures summarise(const QList<Sample> &samples)
{
    QList<double> times;
    QList<double> steps[stepCount];
    Figures figures;
    for (const Sample &s : samples) {
        times << s.ms;
        figures.peakMb = std::max(figures.peakMb, s.peakMb);
        if (!s.imagePlugins.isEmpty() && !figures.imagePlugins.contains(s.imagePlugins))
            figures.imagePlugins << s.imagePlugins;
        for (int i = 0; i < stepCount; ++i) {
            if (s.steps[i] >= 0)
                steps[i] << s.steps[i];
        }
    }
    figures.minMs = *std::min_element(times.begin(), times.end());
    figures.maxMs = *std::max_element(times.begin(), times.end());
    figures.medianMs = median(times);
    for (int i = 0; i < stepCount; ++i)
        figures.steps[i] = median(steps[i]);
    return figures;
}

// Both programs in turn, run after run, so that a machine that slows down or
// speeds up part-way through weighs on both alike; each pair on its cores
// (see the top of this file) unless `pinned` is off. The one that goes
// first alternates from pair to pair: the first start on a pair's cores
// runs slower than the one after it (the same program in both places
// measured 0.86-0.92 x in the second), and with one order for all pairs that
// difference went into the ratio.
std::optional<std::pair<Figures, Figures>> measureBoth(const QString &bare, const QString &app,
                                                       const QProcessEnvironment &env, int runs, bool pinned,
                                                       QString *error)
{
    if (!runOnce(bare, env, error) || !runOnce(app, env, error))  // warm-up
        return std::nullopt;
    const std::vector<int> cores = pinned ? usableCores() : std::vector<int>{};
    QList<Sample> bareSamples;
    QList<Sample> appSamples;
    for (int i = 0; i < runs; ++i) {
        const std::vector<int> pair = coresOfPair(cores, i);
        const bool bareFirst = i % 2 == 0;
        const auto first = runOnce(bareFirst ? bare : app, env, error, pair);
        if (!first)
            return std::nullopt;
        const auto second = runOnce(bareFirst ? app : bare, env, error, pair);
        if (!second)
            return std::nullopt;
        bareSamples << (bareFirst ? *first : *second);
        appSamples << (bareFirst ? *second : *first);
    }
    return std::make_pair(summarise(bareSamples), summarise(appSamples));
}

void printRow(const char *name, const Figures &f)
{
    std::printf("%-18s %10.1f %10.1f %10.1f %12.1f\n", name, f.medianMs, f.minMs, f.maxMs, f.peakMb);
}

// The medians of the steps, each with the stretch since the step before it
// (the first since the launch), and the total measured from outside.
void printStepsRow(const char *name, const Figures &f)
{
    std::printf("%-18s", name);
    double before = 0;
    for (int i = 0; i < stepCount; ++i) {
        if (f.steps[i] < 0) {
            std::printf(" %14s", "-");
            continue;
        }
        char cell[32];
        std::snprintf(cell, sizeof cell, "%.1f (+%.1f)", f.steps[i], f.steps[i] - before);
        std::printf(" %14s", cell);
        before = f.steps[i];
    }
    std::printf(" %10.1f\n", f.medianMs);
}

}  // namespace

// One run of the app with its memory probe: signed in, on the orders page
// once it has settled, then after every page of the rail once and back on
// orders. The app reports its resident set in two lines
// ("QUOVEN_MEMORY orders rss_kb=N", "QUOVEN_MEMORY every_page rss_kb=N").
int memoryRun(const QString &program, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, {});
    if (!process.waitForStarted(10000)) {
        std::fprintf(stderr, "startup-bench: could not start %s\n", qPrintable(program));
        return 1;
    }
    static const QRegularExpression line(QStringLiteral("QUOVEN_MEMORY (\\w+) rss_kb=(\\d+)"));
    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 180000 && process.state() != QProcess::NotRunning)
        if (process.waitForReadyRead(200))
            output += process.readAllStandardOutput();
    output += process.readAllStandardOutput();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(2000);
    }
    QHash<QString, double> mb;
    for (auto it = line.globalMatch(QString::fromUtf8(output)); it.hasNext();) {
        const auto match = it.next();
        mb.insert(match.captured(1), match.captured(2).toDouble() / 1024.0);
    }
    if (!mb.contains(QStringLiteral("orders")) || !mb.contains(QStringLiteral("every_page"))) {
        std::fprintf(stderr, "startup-bench: the memory walk did not finish; its errors:\n%s\n",
                     qPrintable(QString::fromLocal8Bit(process.readAllStandardError().right(2000))));
        return 1;
    }
    // Where it grows: the resident set after each page, in the walk's order.
    double before = mb.value(QStringLiteral("orders"));
    for (auto it = line.globalMatch(QString::fromUtf8(output)); it.hasNext();) {
        const auto match = it.next();
        if (!match.captured(1).startsWith(QLatin1String("after_")))
            continue;
        const double now = match.captured(2).toDouble() / 1024.0;
        std::printf("  %-32s %6.1f MB  (%+.1f)\n", qPrintable(match.captured(1)), now, now - before);
        before = now;
    }
    std::printf("resident memory, signed in on orders: %.1f MB; after every page once, back on orders: %.1f MB\n",
                mb.value(QStringLiteral("orders")), mb.value(QStringLiteral("every_page")));
    quoven::bench::printLimitRow("memory", "signed in on the orders page (RSS)", mb.value(QStringLiteral("orders")),
                                 "MB", 60, true);
    quoven::bench::printLimitRow("memory", "after every page once, on orders (RSS)",
                                 mb.value(QStringLiteral("every_page")), "MB", 80, true);
    return 0;
}

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Start-up time and peak memory of the app against a bare window."));
    parser.addHelpOption();
    const QCommandLineOption appOption(QStringLiteral("app"), QStringLiteral("The quoven_owner_app program."), QStringLiteral("PATH"));
    const QCommandLineOption bareOption(QStringLiteral("bare"), QStringLiteral("The quoven_bare_window program."), QStringLiteral("PATH"));
    const QCommandLineOption standinOption(QStringLiteral("standin"), QStringLiteral("The quoven_standin program."), QStringLiteral("PATH"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Measured runs per program (default 7)."),
                                        QStringLiteral("N"), QStringLiteral("7"));
    const QCommandLineOption platformOption(QStringLiteral("platform"),
                                            QStringLiteral("Qt platform plugin of the measured programs (default offscreen)."),
                                            QStringLiteral("NAME"), QStringLiteral("offscreen"));
    const QCommandLineOption unpinnedOption(
        QStringLiteral("unpinned"),
        QStringLiteral("Leave each run wherever the system puts it rather than holding each pair to two cores."));
    const QCommandLineOption memoryOption(
        QStringLiteral("memory"),
        QStringLiteral("Instead: the app's resident memory signed in on the orders page, and after every page once."));
    parser.addOptions({appOption, bareOption, standinOption, runsOption, platformOption, unpinnedOption, memoryOption});
    parser.process(application);
    const bool memoryWalk = parser.isSet(memoryOption);
    if (!parser.isSet(appOption) || (!memoryWalk && !parser.isSet(bareOption)) || !parser.isSet(standinOption)) {
        std::fprintf(stderr, "startup-bench: --app, --bare (unless --memory) and --standin are required\n");
        return 2;
    }
    const int runs = std::max(1, parser.value(runsOption).toInt());

    // The stand-in on a free loopback port, with a throw-away password and
    // no demo switches: their fixed port may be taken by a demo running on
    // the same machine.
    QProcess standin;
    standin.setProcessChannelMode(QProcess::SeparateChannels);
    standin.start(parser.value(standinOption), {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--control-port"),
                                                QStringLiteral("0"), QStringLiteral("--password"),
                                                QStringLiteral("bench-only-password")});
    QString baseUrl;
    static const QRegularExpression listening(QStringLiteral("listening on (http://127\\.0\\.0\\.1:\\d+)"));
    QByteArray standinOut;
    QElapsedTimer wait;
    wait.start();
    // A busy machine may take a while to start it: keep waiting until the
    // line comes or ten seconds have gone.
    while (baseUrl.isEmpty() && wait.elapsed() < 10000 && standin.state() != QProcess::NotRunning) {
        standin.waitForReadyRead(200);
        standinOut += standin.readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(standinOut));
        if (match.hasMatch())
            baseUrl = match.captured(1);
    }
    if (baseUrl.isEmpty()) {
        std::fprintf(stderr, "startup-bench: the stand-in did not start\n");
        standin.kill();
        return 1;
    }

    // Fresh, empty settings for every program: no stored session, so the
    // app lands on the sign-in page.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), parser.value(platformOption));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("QUOVEN_API_BASE_URL"), baseUrl);
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false;*.info=false"));
    if (memoryWalk) {
        static const QRegularExpression owner(QStringLiteral("demo owner: (\\S+)"));
        env.insert(QStringLiteral("QUOVEN_MEMORY_PROBE"), QStringLiteral("1"));
        env.insert(QStringLiteral("QUOVEN_MEMORY_PROBE_EMAIL"), owner.match(QString::fromUtf8(standinOut)).captured(1));
        env.insert(QStringLiteral("QUOVEN_MEMORY_PROBE_PASSWORD"), QStringLiteral("bench-only-password"));
        const int code = memoryRun(parser.value(appOption), env);
        standin.terminate();
        if (!standin.waitForFinished(3000))
            standin.kill();
        return code;
    }
    env.insert(QStringLiteral("QUOVEN_STARTUP_PROBE"), QStringLiteral("1"));

    QString error;
    const bool pinned = !parser.isSet(unpinnedOption);
    const auto measured = measureBoth(parser.value(bareOption), parser.value(appOption), env, runs, pinned, &error);
    standin.terminate();
    if (!standin.waitForFinished(3000))
        standin.kill();
    if (!measured) {
        std::fprintf(stderr, "startup-bench: %s\n", qPrintable(error));
        return 1;
    }
    const Figures *bare = &measured->first;
    const Figures *app = &measured->second;

    std::printf("start-up to first painted frame, %d runs each (platform %s, %s)\n", runs,
                qPrintable(parser.value(platformOption)),
                pinned ? "each pair held to two cores in turn" : "unpinned");
    std::printf("%-18s %10s %10s %10s %12s\n", "program", "median ms", "min ms", "max ms", "peak RSS MB");
    printRow("bare window", *bare);
    printRow("quoven_owner_app", *app);
    std::printf("where the time goes: median ms from the launch to each step, on the program's clock (since the step "
                "before)\n");
    std::printf("%-18s %14s %14s %14s %14s %14s %10s\n", "program", "main()", "app object", "first page",
                "first paint", "frame done", "total");
    printStepsRow("bare window", *bare);
    printStepsRow("quoven_owner_app", *app);
    std::printf("image plugins the app had loaded at its first frame: %s\n",
                app->imagePlugins.isEmpty() ? "(not reported)" : qPrintable(app->imagePlugins.join(QStringLiteral(" / "))));
    const double timeRatio = app->medianMs / bare->medianMs;
    const double memoryRatio = app->peakMb / bare->peakMb;
    std::printf("ratio app / bare: time %.2f x, peak memory %.2f x\n", timeRatio, memoryRatio);
    const bool timeOk = timeRatio <= 1.5;
    const bool memoryOk = app->peakMb < 80.0;
    std::printf("targets: time <= 1.5 x bare: %s; peak < 80 MB: %s\n", timeOk ? "met" : "NOT met",
                memoryOk ? "met" : "NOT met");
    quoven::bench::printRatioRow("startup", "start-up to painted sign-in page", app->medianMs, bare->medianMs, "ms", 1.5);
    quoven::bench::printLimitRow("startup", "peak resident memory at first frame", app->peakMb, "MB", 80);
    return 0;
}
