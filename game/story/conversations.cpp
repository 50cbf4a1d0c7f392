/*
 * Appends to the conversation every message row whose id matches, in table order; an id without
 * rows adds nothing.
 */
#include "game/story/conversations.h"

#include "game/story/conversation_rows.h"

void AddConversationRows(CCommunication& conversation, int32_t id) {
  for (const CONVERSATION_ROW& row : ConversationRows) {
    if (row.Id == id) {
      conversation.AddMessage(row.LeftFace, row.RightFace, row.Speaker, row.Page, row.FirstLine, row.LineNum,
                              row.NamePlate);
    }
  }
}
