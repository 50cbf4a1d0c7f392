// The conversation factory's table: one row per conversation id, in increasing id order, with the maker of
// its class and the class name. A row without a maker makes nothing.
#pragma once

#include <array>
#include <cstdint>

#include "game/story/communication.h"

struct COMMUNICATION_ROW {
  int32_t Id = 0;
  CCommunication* (*Make)() = nullptr;
  const char* Name = nullptr;
};

inline constexpr int NumCommunications = 149;

// Read by CreateCommunication; a test may give a conversation class a row's maker while it runs.
extern std::array<COMMUNICATION_ROW, NumCommunications> CommunicationTable;

// A new T in the person list, or null when the list is full.
template <class T>
CCommunication* MakeCommunication() {
  return new T();
}

// The row of that id, or null.
const COMMUNICATION_ROW* FindCommunication(int id);
