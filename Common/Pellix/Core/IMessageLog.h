// The log that skin and model readers write their problems to, so that they can be shown together
// once loading ends instead of one by one.
#pragma once

namespace Pellix
{
namespace Core
{
class IMessageLog
{
public:
	// Types: 0 error, 1 warning, 2 information; other numbers are kept and counted alike.
	// The text is copied; a null text is stored as the empty text. Messages whose level is above the
	// log's maximum level are dropped.
	virtual void AddMessage(int type, const char* text, unsigned int level) = 0;
	virtual ~IMessageLog() {}
	virtual void Clear() = 0;
	// Removes every message of the type; the others keep their order.
	virtual void RemoveMessages(int type) = 0;
	virtual int CountMessages() const = 0;
	virtual int CountMessages(int type) const = 0;
};
} // namespace Core
} // namespace Pellix
