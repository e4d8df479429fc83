#pragma once
#include <QList>
#include <QString>

namespace sys {

// The message tones chosen by the option "信息提示音": "高音", "低音", "静音"; any other
// value gives the standard tone.
enum class MessageTone { High, Low, Mute, Standard };

struct ToneStep
{
    int pauseMs;     // silence before the beep
    int frequencyHz; // 0: no beep
    int durationMs;
};

class SoundService
{
public:
    static MessageTone toneForOption(const QString &optionValue);
    static QList<ToneStep> steps(MessageTone tone);
    // Plays a tone without blocking (the beeps are scheduled on the event loop). The stand-in
    // for a tone generator is the desktop beep, so frequency and length are not heard yet.
    static void play(MessageTone tone);
    static void beep();
    // TAVREL_SILENT=1 or the offscreen platform (tests) keep the program quiet.
    static bool isSilent();
};

} // namespace sys
