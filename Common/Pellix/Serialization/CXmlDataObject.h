// The XML store of the serialization layer: named values kept in a TinyXML document, for the plug-in
// state, the presets and the preferences that live outside memory.
#pragma once

#include <cstddef>
#include <memory>

#include "Pellix/Serialization/IDataStream.h"

class TiXmlDocument;
class TiXmlElement;

namespace Pellix
{
namespace Serialization
{

// A stream positioned on one element of a document it does not own. Write modes:
// 0: each value is a child element named after it (objects nest as child elements);
// 1: each value is a typed child element ("BOOL", "INTEGER", "FLOAT", "DOUBLE", "STRING", "DATA",
//    "OBJECT") carrying its name in the attribute "name";
// 2: plain values are attributes of the element, objects are child elements named after them.
// Any other mode behaves as mode 0.
class CXmlBaseDataObject : public virtual IReadWriteDataStream
{
public:
	CXmlBaseDataObject(TiXmlElement* element, int writeMode);
	~CXmlBaseDataObject() override = default;

	// Every value is text in the document, so any read may parse any value. A number text that does
	// not parse still reports success and leaves the target as it was.
	bool ReadBool(const char* name, bool& value) const override;
	bool ReadInt(const char* name, int& value) const override;
	bool ReadFloat(const char* name, float& value) const override;
	bool ReadDouble(const char* name, double& value) const override;
	bool ReadString(const char* name, char*& value) const override;
	// Base64 text; a text that is not valid Base64 fails the read.
	bool ReadData(const char* name, unsigned char*& data, int& size) const override;
	bool ReadObject(const char* name, IDeSerialize& object) const override;

	virtual bool HasValue(const char* name) const;

	// Every write removes the previous value of its name first, so a rewritten value moves to the end.
	bool WriteBool(const char* name, const bool& value) override;
	bool WriteInt(const char* name, const int& value) override;
	bool WriteFloat(const char* name, const float& value) override;
	bool WriteDouble(const char* name, const double& value) override;
	// A null text is stored as an empty text. Documents declare UTF-8: a byte that starts no
	// well-formed UTF-8 sequence is stored as the Latin-1 character it stands for there.
	bool WriteString(const char* name, const char* value) override;
	bool WriteData(const char* name, const unsigned char* data, int size) override;
	bool WriteObject(const char* name, const ISerialize& object) override;

	// Removes the first value of that name; true also when there was none.
	virtual bool RemoveValue(const char* name);
	virtual void Clear();

	// Replaces everything this stream's element holds (children, texts and attributes) by copies of
	// what the source's element holds, so that a part of one document can be kept and written back
	// unchanged. False without an element on either side.
	bool CopyValuesFrom(const CXmlBaseDataObject& source);

	int GetWriteMode() const { return m_WriteMode; }
	// The tag of the element this stream stands on (the root after a load); null without an element.
	const char* GetElementName() const;

protected:
	TiXmlElement* FindChild(const char* name) const;
	// The text of a plain value: the attribute in mode 2, the element's text otherwise; null if none.
	const char* FindText(const char* name) const;
	bool WriteNumberText(const char* name, const char* typedTag, const char* text);
	void AppendTextElement(const char* tag, const char* name, const char* text);

	TiXmlElement* m_Element;
	int m_WriteMode;
};

// Owns the document; a base of CXmlDataObject so that the document outlives the stream on its root.
class CXmlDocHolder
{
public:
	// A document with the declaration (version "1.0", encoding "utf-8") and an empty root element.
	explicit CXmlDocHolder(const char* rootName);
	CXmlDocHolder(const CXmlDocHolder&) = delete;
	CXmlDocHolder& operator=(const CXmlDocHolder&) = delete;
	~CXmlDocHolder();

protected:
	TiXmlElement* GetRootElement() const;

	std::unique_ptr<TiXmlDocument> m_Document;
};

class CXmlDataObject : private CXmlDocHolder, public CXmlBaseDataObject
{
public:
	// The largest document read from a file, and the largest plug-in state a host may restore: the
	// settings, presets and states this store holds are a few kilobytes to a few megabytes.
	static constexpr std::size_t kMaxDocumentBytes = 16 << 20;

	CXmlDataObject(const char* rootName, int writeMode);
	~CXmlDataObject() override = default;

	// Replaces the document by the one read from the first length bytes of text (0: up to its NUL);
	// a NUL byte within them ends the text. Any root name is accepted. False when the text ends inside
	// the root element, nests too deeply, holds more nodes (elements, attributes, texts, comments)
	// than a settings or presets document ever needs, has "<![CDATA[" inside an end tag or holds no
	// element; the stream then has no element until a later load succeeds.
	bool LoadFromText(const char* text, std::size_t length);
	// The same for a file's content, with line ends made LF. False also for anything but a regular
	// file of at most kMaxDocumentBytes (a FIFO or device at the path is refused without waiting on it).
	bool LoadFromFile(const char* path);
	// Hands out the whole document in compact form as a new[] text; the caller frees it with delete[].
	bool SaveToText(char*& text) const;
	// Writes the document in TinyXML's printed layout (four spaces per level). The file is replaced
	// whole or not at all (System::CPendingFile): false, with the old file as it was, when the target
	// is not a regular file the user may write or anything fails on the way.
	bool SaveToFile(const char* path) const;
};

} // namespace Serialization
} // namespace Pellix
