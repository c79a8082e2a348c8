<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>QIODevice</name>
    <message>
        <source>No such file or directory</source>
        <translation>Нет такого файла или папки</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Доступ запрещён</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Слишком много открытых файлов</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>На устройстве не осталось места</translation>
    </message>
    <message>
        <source>file to open is a directory</source>
        <translation>это папка, а не файл</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>это папка, а не файл</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>ошибка ввода-вывода</translation>
    </message>
    <message>
        <source>Broken pipe</source>
        <translation>канал закрыт читающей стороной</translation>
    </message>
</context>
<context>
    <name>miravesk-recode</name>
    <message>
        <source>clipboard: no display</source>
        <translation>буфер обмена: нет дисплея</translation>
    </message>
    <message>
        <source>clipboard: no text</source>
        <translation>буфер обмена: в нём нет текста</translation>
    </message>
    <message>
        <source>clipboard: the clipboard module is not installed</source>
        <translation>буфер обмена: модуль для работы с буфером обмена не установлен</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>неизвестный параметр «%1»</translation>
    </message>
    <message>
        <source>missing value after &apos;%1&apos;</source>
        <translation>после «%1» не указано значение</translation>
    </message>
    <message>
        <source>unexpected value after &apos;%1&apos;</source>
        <translation>у параметра «%1» не бывает значения</translation>
    </message>
    <message>
        <source>--%1 given more than once</source>
        <translation>--%1 указан больше одного раза</translation>
    </message>
    <message>
        <source>--list-schemes, --detect and --clipboard exclude each other</source>
        <translation>--list-schemes, --detect и --clipboard исключают друг друга</translation>
    </message>
    <message>
        <source>--scheme and --rules exclude each other</source>
        <translation>--scheme и --rules исключают друг друга</translation>
    </message>
    <message>
        <source>--caps and --no-caps exclude each other</source>
        <translation>--caps и --no-caps исключают друг друга</translation>
    </message>
    <message>
        <source>--output needs a file name (- for standard output)</source>
        <translation>--output требует имени файла (- — стандартный вывод)</translation>
    </message>
    <message>
        <source>FILE &apos;%1&apos;</source>
        <translation>ФАЙЛ «%1»</translation>
    </message>
    <message>
        <source>%1 does not go with %2</source>
        <translation>%1 не сочетается с %2</translation>
    </message>
    <message>
        <source>unknown encoding &apos;%1&apos; (known: %2)</source>
        <translation>неизвестная кодировка «%1» (известны: %2)</translation>
    </message>
    <message>
        <source>%1 does not go with --reverse</source>
        <translation>%1 не сочетается с --reverse</translation>
    </message>
    <message>
        <source>--report goes only with --reverse on files</source>
        <translation>--report применим только вместе с --reverse для файлов</translation>
    </message>
    <message>
        <source>standard output</source>
        <translation>стандартный вывод</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>предупреждение: %1</translation>
    </message>
    <message>
        <source>Try &apos;miravesk-recode --help&apos; for more information.</source>
        <translation>Подробнее: miravesk-recode --help</translation>
    </message>
    <message>
        <source>unknown scheme &apos;%1&apos; (see --list-schemes)</source>
        <translation>неизвестная схема «%1» (см. --list-schemes)</translation>
    </message>
    <message>
        <source>line %1: guessed &quot;%2&quot;</source>
        <translation>строка %1: угадано «%2»</translation>
    </message>
    <message>
        <source>left as it was, as an input failed</source>
        <translation>оставлен как был, так как входной файл не прочитан</translation>
    </message>
    <message>
        <source>nothing was written, as an input failed</source>
        <translation>ничего не записано, так как входной файл не прочитан</translation>
    </message>
    <message>
        <source>no Russian dictionary (ru_RU, Debian&apos;s hunspell-ru); words are read without it</source>
        <translation>нет русского словаря (ru_RU, пакет Debian hunspell-ru); слова читаются без него</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>не хватает памяти</translation>
    </message>
    <message>
        <source>write error</source>
        <translation>ошибка записи</translation>
    </message>
    <message>
        <source>write error; the file was left as it was</source>
        <translation>ошибка записи; файл оставлен как был</translation>
    </message>
    <message>
        <source>write error; nothing was written</source>
        <translation>ошибка записи; ничего не записано</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>не обычный файл</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Нет такого файла или папки</translation>
    </message>
    <message>
        <source>cannot be created</source>
        <translation>не удаётся создать</translation>
    </message>
    <message>
        <source>the text is not UTF-8; save the file in UTF-8</source>
        <translation>текст не в кодировке UTF-8; сохраните файл в UTF-8</translation>
    </message>
    <message>
        <source>expected a line of the form &quot;letter=replacement&quot;, such as &quot;Щ=Shch&quot;</source>
        <translation>ожидается строка вида «буква=замена», например «Щ=Shch»</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a Russian letter; left of &quot;=&quot; stands one letter from А to Я (or а to я)</source>
        <translation>«%1» — не русская буква; слева от «=» должна стоять одна буква от А до Я (или от а до я)</translation>
    </message>
    <message>
        <source>the letter &quot;%1&quot; is already given on line %2</source>
        <translation>буква «%1» уже задана в строке %2</translation>
    </message>
    <message>
        <source>the replacement of the letter &quot;%1&quot; holds a carriage return (CR); a replacement must fit on one line</source>
        <translation>в замене для буквы «%1» стоит возврат каретки (CR); замена должна умещаться в одной строке</translation>
    </message>
    <message>
        <source>the replacement of the letter &quot;%1&quot; is longer than five characters: &quot;%2&quot;</source>
        <translation>замена для буквы «%1» длиннее пяти символов: «%2»</translation>
    </message>
    <message>
        <source>the replacement in the rule &quot;%1&quot; is longer than five characters: &quot;%2&quot;</source>
        <translation>замена в правиле «%1» длиннее пяти символов: «%2»</translation>
    </message>
    <message>
        <source>the ending &quot;%1&quot; is not two Russian letters; a rule is written as &quot;е после аеиоуэюяъь, в начале слова=ye&quot;, &quot;ь перед аоу=y&quot;, &quot;й в конце слова=i&quot; or &quot;-ий=y&quot;</source>
        <translation>окончание «%1» — не две русские буквы; правило пишется так: «е после аеиоуэюяъь, в начале слова=ye», «ь перед аоу=y», «й в конце слова=i» или «-ий=y»</translation>
    </message>
    <message>
        <source>&quot;%1&quot; in the rule &quot;%2&quot; is not a Russian letter</source>
        <translation>«%1» в правиле «%2» — не русская буква</translation>
    </message>
    <message>
        <source>the rule &quot;%1&quot; is not understood; a rule is written as &quot;е после аеиоуэюяъь, в начале слова=ye&quot;, &quot;ь перед аоу=y&quot;, &quot;й в конце слова=i&quot; or &quot;-ий=y&quot;</source>
        <translation>непонятное правило «%1»; правило пишется так: «е после аеиоуэюяъь, в начале слова=ye», «ь перед аоу=y», «й в конце слова=i» или «-ий=y»</translation>
    </message>
    <message>
        <source>the rule &quot;%1&quot; looks both at the letter before and at the letter after; a rule looks at one of them only</source>
        <translation>правило «%1» смотрит и на букву до, и на букву после; каждое правило — только на одну</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>строка %1: %2</translation>
    </message>
    <message>
        <source>cannot be opened for reading</source>
        <translation>не удаётся открыть для чтения</translation>
    </message>
    <message>
        <source>not a scheme file: larger than 64 KiB</source>
        <translation>не файл схемы: больше 64 КиБ</translation>
    </message>
    <message>
        <source>read error</source>
        <translation>ошибка чтения</translation>
    </message>
    <message>
        <source>does not look like Russian text in %1, so it was not recoded; name its encoding with --from to recode it all the same</source>
        <translation>не похож на русский текст в кодировке %1 и не перекодирован; чтобы перекодировать его всё же, укажите кодировку в --from</translation>
    </message>
    <message>
        <source>line %1: not valid %2 (%3 byte replaced with U+FFFD)</source>
        <translation>строка %1: недопустимый текст в %2 (заменено байтов на U+FFFD: %3)</translation>
    </message>
    <message>
        <source>line %1: not valid %2 (%3 bytes replaced with U+FFFD)</source>
        <translation>строка %1: недопустимый текст в %2 (заменено байтов на U+FFFD: %3)</translation>
    </message>
    <message>
        <source>line %1: a character that %2 cannot hold</source>
        <translation>строка %1: символ, которого нет в %2</translation>
    </message>
</context>
<context>
    <name>miravesk-recode --help</name>
    <message>
        <source>Write to FILE instead of standard output (- is standard output); the file is replaced only when all went well.</source>
        <translation>Записать результат в ФАЙЛ, а не на стандартный вывод («-» — стандартный вывод); файл заменяется, только если всё прошло успешно.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>ФАЙЛ</translation>
    </message>
    <message>
        <source>Recode with the published scheme NAME (see --list-schemes).</source>
        <translation>Перекодировать по опубликованной схеме ИМЯ (см. --list-schemes).</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>ИМЯ</translation>
    </message>
    <message>
        <source>Recode with the scheme file FILE, as the rules dialog saves it.</source>
        <translation>Перекодировать по файлу схемы ФАЙЛ, сохранённому окном правил.</translation>
    </message>
    <message>
        <source>Words in capitals get their replacements in capitals.</source>
        <translation>Слова из заглавных букв получают замены из заглавных.</translation>
    </message>
    <message>
        <source>Every letter keeps its replacement as it stands.</source>
        <translation>Каждая буква получает свою замену как она есть.</translation>
    </message>
    <message>
        <source>Read the input in encoding ENC (default: detected).</source>
        <translation>Читать входной текст в кодировке КОД (по умолчанию — определённой по тексту).</translation>
    </message>
    <message>
        <source>ENC</source>
        <translation>КОД</translation>
    </message>
    <message>
        <source>Write in encoding ENC (default: UTF-8).</source>
        <translation>Писать в кодировке КОД (по умолчанию — UTF-8).</translation>
    </message>
    <message>
        <source>List the schemes: short and display name.</source>
        <translation>Перечислить схемы: краткое и полное название.</translation>
    </message>
    <message>
        <source>Print &quot;FILE: ENCODING&quot; for each input and recode nothing.</source>
        <translation>Вывести «ФАЙЛ: КОДИРОВКА» для каждого входного файла, ничего не перекодируя.</translation>
    </message>
    <message>
        <source>Recode the clipboard&apos;s text in place.</source>
        <translation>Перекодировать текст в буфере обмена на месте.</translation>
    </message>
    <message>
        <source>Read Latin text back into Cyrillic by the scheme, choosing among readings with the Russian dictionary.</source>
        <translation>Перевести текст латиницей обратно в кириллицу по схеме, выбирая прочтение по русскому словарю.</translation>
    </message>
    <message>
        <source>With --reverse: list the words whose reading was a guess, with their lines, on standard error.</source>
        <translation>С --reverse: перечислить в стандартном потоке ошибок слова, прочтение которых угадано, с номерами строк.</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Показать эту справку и выйти.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Показать версию программы и выйти.</translation>
    </message>
    <message>
        <source>Text to recode.</source>
        <translation>Текст для перекодировки.</translation>
    </message>
    <message>
        <source>Usage: miravesk-recode [options] [FILE...]</source>
        <translation>Использование: miravesk-recode [параметры] [ФАЙЛ...]</translation>
    </message>
    <message>
        <source>Transliterates Russian text into Latin letters, with the rules of the Miravesk window.</source>
        <translation>Переводит русский текст с кириллицы на латиницу по правилам окна Miravesk.</translation>
    </message>
    <message>
        <source>Without FILE, or when FILE is -, reads standard input.</source>
        <translation>Без ФАЙЛА или если ФАЙЛ — это -, читает стандартный ввод.</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Параметры:</translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation>Аргументы:</translation>
    </message>
</context>
</TS>
