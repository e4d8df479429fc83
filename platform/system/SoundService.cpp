/*
 * Turns an option text into a message tone and plays it as a timed row of desktop beeps. The
 * option text gives a tone, steps() lists its pauses and lengths, and play() turns these into
 * timers. Both playing and the single beep first ask isSilent().
 */
#include "platform/system/SoundService.h"
#include <QApplication>
#include <QGuiApplication>
#include <QTimer>

namespace sys {

MessageTone SoundService::toneForOption(const QString &optionValue)
{
    if (optionValue == QStringLiteral("高音"))
        return MessageTone::High;
    if (optionValue == QStringLiteral("低音"))
        return MessageTone::Low;
    if (optionValue == QStringLiteral("静音"))
        return MessageTone::Mute;
    return MessageTone::Standard;
}

// Mute is still one step, but its frequency of 0 makes play() set no timer.
QList<ToneStep> SoundService::steps(MessageTone tone)
{
    switch (tone) {
    case MessageTone::High:
        return QList<ToneStep>(3, {100, 4000, 100});
    case MessageTone::Low:
        return QList<ToneStep>(3, {100, 2000, 50});
    case MessageTone::Mute:
        return {{100, 0, 0}};
    case MessageTone::Standard:
        break;
    }
    return QList<ToneStep>(3, {100, 4000, 50});
}

bool SoundService::isSilent()
{
    if (qEnvironmentVariable("TAVREL_SILENT") == QLatin1String("1"))
        return true;
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        return true;
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

void SoundService::beep()
{
    if (!isSilent())
        QApplication::beep();
}

void SoundService::play(MessageTone tone)
{
    if (isSilent())
        return;
    int at = 0;
    // Start times add up over the steps: High beeps at 100, 300 and 500 ms, Standard at 100, 250
    // and 400 ms.
    for (const ToneStep &step : steps(tone)) {
        at += step.pauseMs;
        if (step.frequencyHz > 0)
            QTimer::singleShot(at, qApp, [] { QApplication::beep(); });
        at += step.durationMs;
    }
}

} // namespace sys
