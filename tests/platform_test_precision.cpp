// Extended arithmetic keeps its 64-bit mantissa on every thread that computes.
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

#include "platform/core/precision.h"

namespace {
// Narrows the calling thread's x87 precision control to the 53-bit mantissa of a double, as a
// runtime may leave it.
void NarrowToDoublePrecision()
{
    unsigned short control = 0;
    asm volatile("fnstcw %0" : "=m"(control));
    control = static_cast<unsigned short>((control & ~0x0300) | 0x0200);
    asm volatile("fldcw %0" : : "m"(control));
}

struct ThreadPrecision {
    bool atStart = false;
    bool afterEnsure = false;
    Extended third = 0;
};

// What a worker thread does first: ensure the precision, then compute.
ThreadPrecision MeasureThisThread()
{
    ThreadPrecision result;
    result.atStart = ExtendedPrecisionActive();
    EnsureExtendedPrecision();
    result.afterEnsure = ExtendedPrecisionActive();
    volatile Extended one = 1, three = 3;
    result.third = one / three;
    return result;
}

Extended ThirdOnThisThread()
{
    volatile Extended one = 1, three = 3;
    return one / three;
}
} // namespace

TEST(ExtendedPrecision, EnsureRestoresTheFullMantissaAfterARuntimeNarrowedIt)
{
    // On a thread of its own, so that the test's own thread keeps its precision whatever happens.
    bool narrowed = true, wasExtended = true, restored = false;
    Extended narrowThird = 0, restoredThird = 0;
    std::thread([&] {
        NarrowToDoublePrecision();
        narrowed = ExtendedPrecisionActive();
        narrowThird = ThirdOnThisThread();
        wasExtended = EnsureExtendedPrecision();
        restored = ExtendedPrecisionActive();
        restoredThird = ThirdOnThisThread();
    }).join();
    EXPECT_FALSE(narrowed) << "the check does not see a 53-bit precision control";
    EXPECT_FALSE(wasExtended);
    EXPECT_TRUE(restored);
    // 1/3 rounded to 53 bits differs from 1/3 rounded to 64 bits: the narrowing really changes results.
    EXPECT_EQ(narrowThird, static_cast<Extended>(1.0 / 3.0));
    EXPECT_NE(restoredThird, narrowThird);
    EXPECT_EQ(restoredThird, ThirdOnThisThread());
}

TEST(ExtendedPrecision, EveryThreadComputesWithTheFullMantissa)
{
    // The test entry ensures it for the main thread, as both programs do at start-up.
    EXPECT_TRUE(ExtendedPrecisionActive());
    EXPECT_TRUE(EnsureExtendedPrecision());
    const Extended mainThird = ThirdOnThisThread();
    EXPECT_NE(mainThird, static_cast<Extended>(1.0 / 3.0));

    ThreadPrecision standard, qt;
    std::thread([&] { standard = MeasureThisThread(); }).join();
    QThread *thread = QThread::create([&] { qt = MeasureThisThread(); });
    thread->start();
    ASSERT_TRUE(thread->wait(10000));
    delete thread;
    // A thread may start narrowed (a QThread under Windows does); what counts is that it
    // computes in full once it has ensured the precision, as every worker must.
    for (const ThreadPrecision *measured : {&standard, &qt}) {
        EXPECT_TRUE(measured->afterEnsure);
        EXPECT_EQ(measured->third, mainThird);
    }
    RecordProperty("std_thread_started_extended", standard.atStart ? "yes" : "no");
    RecordProperty("qthread_started_extended", qt.atStart ? "yes" : "no");
}
