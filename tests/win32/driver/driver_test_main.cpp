// The entry of the tests that work XOLRC.exe from outside: a tool left running by a test that
// failed half-way ends with the test program.
#include <windows.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The tools started later belong to the job too; the system closes its handle when this
    // program ends, however it ends, and that ends them.
    const HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    ::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    ::AssignProcessToJobObject(job, ::GetCurrentProcess());

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
