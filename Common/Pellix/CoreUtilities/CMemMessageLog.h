// A message log that keeps its messages in memory, in the order they were added, for the skin window
// to show after loading.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/IMessageLog.h"

#include <vector>

namespace Pellix
{
namespace CoreUtilities
{
class CMemMessageLog : public virtual Core::IMessageLog
{
public:
	class CMessage
	{
	public:
		CMessage(int type, const char* text, int level) : m_Type(type), m_Text(text), m_Level(level) {}

		int GetType() const { return m_Type; }
		const char* GetText() const { return m_Text.GetString(); }
		int GetLevel() const { return m_Level; }

	private:
		int m_Type;
		Core::CCharString m_Text;
		int m_Level;
	};

	CMemMessageLog();
	~CMemMessageLog() override;

	void AddMessage(int type, const char* text, unsigned int level) override;
	void Clear() override;
	void RemoveMessages(int type) override;
	int CountMessages() const override;
	int CountMessages(int type) const override;

	// The stored messages in the order they were added, for the owner to show.
	int GetMessagesCount() const { return static_cast<int>(m_Messages.size()); }
	const CMessage& GetMessageAt(int index) const { return m_Messages[static_cast<size_t>(index)]; }

private:
	bool IsWithinLevel(int level) const;

	// -1 compares unsigned as the greatest level, so a new log keeps everything.
	int m_MaxLevel;
	std::vector<CMessage> m_Messages;
};
} // namespace CoreUtilities
} // namespace Pellix
