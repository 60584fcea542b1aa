#pragma once
// Heap allocations made through operator new on any thread of the test
// binary (AllocationCounter.cpp replaces the operators).
namespace VORN::NetPacket::test {

long AllocationCount();

}  // namespace VORN::NetPacket::test
