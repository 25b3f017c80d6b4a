/* Lays out an MS-DOS MZ executable straight from the ELF objects of g++ -m16.
   Load module: first the far data (the modem code storage, whose chunks each fill a segment from
   offset 0, so it starts on the module's first paragraph); then the program segment with code and
   data, which shares one 64 KiB segment with the zeroed data and the stacks that follow it in memory
   only. No relocations: the startup code works out every segment from CS. */
OUTPUT_FORMAT(binary)
ENTRY(_start)

HEADER_SIZE = 32;
MAIN_STACK_SIZE = 8192;
HANDLER_STACK_SIZE = 1024;

SECTIONS
{
  .mz_header 0 : AT(0)
  {
    SHORT(0x5A4D)                                /* "MZ" */
    SHORT(__file_size % 512)                     /* bytes in the last page */
    SHORT((__file_size + 511) / 512)             /* pages */
    SHORT(0)                                     /* relocations */
    SHORT(HEADER_SIZE / 16)                      /* header paragraphs */
    SHORT(__extra_paragraphs)                    /* minimum beyond the load module */
    SHORT(__extra_paragraphs)                    /* maximum: nothing more, DOS keeps the rest */
    SHORT(__program_segment)                     /* SS, relative to the load segment */
    SHORT(__stack_top)                           /* SP */
    SHORT(0)                                     /* checksum, unused */
    SHORT(_start)                                /* IP */
    SHORT(__program_segment)                     /* CS */
    SHORT(HEADER_SIZE)                           /* relocation table, empty */
    SHORT(0)                                     /* overlay */
    . = HEADER_SIZE;
  }

  /* Far data is never addressed by offset from the program segment; its addresses only keep it
     clear of the program segment's. */
  .far 0x100000 : AT(HEADER_SIZE)
  {
    __far_start = .;
    KEEP(*(.far.modem_code))         /* first: far_byte counts its segments from here */
    KEEP(*(SORT(.far.*)))
    . = ALIGN(16);
  }
  __program_segment = SIZEOF(.far) / 16;
  far_data_paragraphs = __program_segment;     /* for far_byte */

  .text 0 : AT(HEADER_SIZE + SIZEOF(.far))
  {
    KEEP(*(.text.entry))
    *(.text .text.*)
    *(.rodata .rodata.*)
    *(.data .data.*)
    . = ALIGN(16);
  }
  __file_size = HEADER_SIZE + SIZEOF(.far) + SIZEOF(.text);

  /* Nothing runs constructors here: a static object that needs one must fail the link. */
  .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
  ASSERT(SIZEOF(.init_array) == 0, "static constructors are not run on MS-DOS")

  .bss ADDR(.text) + SIZEOF(.text) (NOLOAD) :
  {
    __bss_start = .;
    *(.bss .bss.* COMMON)
    __bss_end = .;
    . = ALIGN(16);
    . += HANDLER_STACK_SIZE;
    __uart_stack_top = .;
    . += HANDLER_STACK_SIZE;
    __timer_stack_top = .;
    . += HANDLER_STACK_SIZE;
    __keyboard_stack_top = .;
    . += HANDLER_STACK_SIZE;
    __break_stack_top = .;
    . += MAIN_STACK_SIZE;
    __stack_top = .;
  }
  __extra_paragraphs = SIZEOF(.bss) / 16;
  /* Real mode pushes with SP alone, and compiled code addresses the stack through ESP: a stack top
     of 0x10000 would leave SP at 0 and ESP with a bit above 16 after the first push. */
  ASSERT(__stack_top < 0x10000, "code, data and stacks must fit one 64 KiB segment")

  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.debug*) }
}
