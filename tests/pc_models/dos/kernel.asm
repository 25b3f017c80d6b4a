; The kernel of the tests' small DOS. It runs the commands of RUN.LST one after the other, each an
; MZ executable loaded as MS-DOS would load it, and reports on the host's debug port (0E9h):
;   01h 'B' LF            booted
;   01h 'S' line LF       a command starts
;   01h 'E' status LF     it ended with that exit status (decimal)
;   01h 'F' text LF       something this DOS does not serve, or cannot do: the run stops there
;   01h 'D' LF            every command has run
; Between the markers come the bytes the program wrote to standard output and standard error (a
; byte 01h of theirs as 01h '1'), so the host reads them as a redirected file.
;
; Served (int 21h, with what MS-DOS gives back):
;   06h  direct console output (not input: DL = 0FFh stops the run)
;   09h  write a "$"-terminated text
;   25h  set an interrupt vector
;   33h  get (AL = 0) and set (AL = 1) the break-checking flag; it changes nothing else here
;   3Dh  open a file of the table for reading (error 2 when it is not there, 4 when four are open)
;   3Eh  close a handle (error 6 for one that is not open)
;   3Fh  read from an open file
;   40h  write to standard output and standard error (handles 0 to 2, the console); a file
;        opened for reading answers error 5
;   4Ch  end the program with an exit status; int 20h ends it with 0
; Not served, and stopping the run when asked for: every other function, reading the console,
; opening for writing, handles 3 and 4, int 21h called again while it runs, int 22h to 24h.
; What MS-DOS does at load time and on exit is done here too: the program's block starts at a
; paragraph that is not a round number; the load module is read as the header says and relocated;
; the PSP holds the command tail, the handle table and vectors 22h to 24h, which are put back on
; exit. The rest of memory keeps what the last program left there, as on MS-DOS.
; Nothing else of the machine is touched: the BIOS's timer and keyboard handlers, the interrupt
; controller's mask and the video mode stay as the BIOS set them.
        bits    16
        cpu     386
        org     0
%include "layout.inc"

PSP_SEGMENT     equ 0x0B3C              ; where a DOS with a few drivers puts the first program
ENV_SEGMENT     equ 0x0B30
LOAD_SEGMENT    equ PSP_SEGMENT + 0x10
MARK            equ 0x01
DEBUG_PORT      equ 0xE9
EXIT_PORT       equ 0xF4                ; QEMU's isa-debug-exit
OPEN_FILES      equ 4
FIRST_HANDLE    equ 5
RUN_LIST_SIZE   equ 2048
ENTRY_SECTOR    equ 12                  ; offsets in a file table entry
ENTRY_SIZE      equ 16
CARRY           equ 0x0001

entry:
        cli
        mov     ax, cs
        mov     ds, ax
        mov     es, ax
        mov     ss, ax
        mov     sp, main_stack_top
        sti
        cld
        mov     [boot_drive], dl
        mov     al, 'B'
        call    mark_begin
        call    mark_end
        call    install_vectors
        mov     bx, file_table
        mov     ax, FILE_TABLE_SECTOR
        call    read_sector
        jc      disk_fault
        int     0x12                    ; conventional memory in KiB
        shl     ax, 6
        mov     [memory_top], ax

        mov     si, run_list_name
        call    find_file
        jc      no_run_list
        mov     eax, [bx + ENTRY_SIZE]
        cmp     eax, RUN_LIST_SIZE - 1
        ja      run_list_too_long
        mov     [copy_count], eax
        mov     [copy_entry], bx
        mov     dword [copy_offset], 0
        mov     word [copy_dest_off], run_list
        mov     [copy_dest_seg], ds
        mov     di, run_list
        add     di, ax
        mov     byte [di], 0
        call    copy_from_file
        jc      disk_fault
        mov     word [run_position], run_list

next_command:
        mov     si, [run_position]
.skip:
        lodsb
        cmp     al, 13
        je      .skip
        cmp     al, 10
        je      .skip
        test    al, al
        jz      all_done
        dec     si
        mov     di, command_line
.copy:
        lodsb
        cmp     al, 13
        je      .line_end
        cmp     al, 10
        je      .line_end
        test    al, al
        jz      .last_line
        cmp     di, command_line + 127
        jae     command_too_long
        stosb
        jmp     .copy
.last_line:
        dec     si
.line_end:
        mov     byte [di], 0
        mov     [run_position], si
        mov     al, 'S'
        call    mark_begin
        mov     si, command_line
        call    emit_text
        call    mark_end
        call    run_program
        mov     al, 'E'
        call    mark_begin
        movzx   ax, byte [exit_status]
        call    emit_decimal
        call    mark_end
        jmp     next_command

all_done:
        mov     al, 'D'
        call    mark_begin
        call    mark_end
        jmp     power_off

; --- Loading and running a program -----------------------------------------------------------

; Runs command_line: the program named by its first word, with the rest as the command tail.
run_program:
        mov     di, open_entries        ; MS-DOS closes a program's files when it ends
        mov     cx, 3 * OPEN_FILES
        xor     ax, ax
        rep stosw
        mov     si, command_line
        mov     di, name_buffer
        mov     cx, 13
.name:
        lodsb
        cmp     al, ' '
        je      .name_end
        cmp     al, 9
        je      .name_end
        test    al, al
        jz      .name_end
        call    upper_case
        stosb
        loop    .name
        jmp     program_not_found       ; longer than an 8.3 name
.name_end:
        dec     si
        mov     byte [di], 0
        mov     [tail_start], si
        mov     si, name_buffer
        call    find_file
        jc      program_not_found
        mov     [program_entry], bx

        ; The header.
        mov     [copy_entry], bx
        mov     dword [copy_offset], 0
        mov     dword [copy_count], mz_header_size
        mov     word [copy_dest_off], mz_header
        mov     [copy_dest_seg], ds
        call    copy_from_file
        jc      disk_fault
        cmp     word [mz_signature], 'MZ'
        jne     not_an_exe
        movzx   eax, word [mz_pages]
        shl     eax, 9
        movzx   ecx, word [mz_last_page]
        test    ecx, ecx
        jz      .whole_pages
        sub     eax, 512
        add     eax, ecx
.whole_pages:
        movzx   ecx, word [mz_header_paragraphs]
        shl     ecx, 4
        sub     eax, ecx
        jbe     not_an_exe
        mov     [module_size], eax
        mov     [module_offset], ecx

        ; Memory: the module and the minimum beyond it must fit below the top; the block takes the
        ; maximum the header asks for, as far as there is room.
        add     eax, 15
        shr     eax, 4
        movzx   ecx, word [mz_min_alloc]
        add     ecx, eax
        add     ecx, LOAD_SEGMENT
        movzx   edx, word [memory_top]
        cmp     ecx, edx
        ja      too_big
        movzx   ecx, word [mz_max_alloc]
        add     ecx, eax
        add     ecx, LOAD_SEGMENT
        cmp     ecx, edx
        jbe     .block_end
        mov     ecx, edx
.block_end:
        mov     [block_end], cx

        ; The load module, then its relocations.
        mov     bx, [program_entry]
        mov     [copy_entry], bx
        mov     eax, [module_offset]
        mov     [copy_offset], eax
        mov     eax, [module_size]
        mov     [copy_count], eax
        mov     word [copy_dest_off], 0
        mov     word [copy_dest_seg], LOAD_SEGMENT
        call    copy_from_file
        jc      disk_fault
        movzx   eax, word [mz_relocation_table]
        mov     [relocation_offset], eax
        mov     cx, [mz_relocations]
.relocate:
        jcxz    .relocated
        push    cx
        mov     eax, [relocation_offset]
        mov     [copy_offset], eax
        add     dword [relocation_offset], 4
        mov     dword [copy_count], 4
        mov     word [copy_dest_off], relocation
        mov     [copy_dest_seg], ds
        call    copy_from_file
        pop     cx
        jc      disk_fault
        mov     ax, [relocation + 2]
        add     ax, LOAD_SEGMENT
        mov     es, ax
        mov     bx, [relocation]
        add     word [es:bx], LOAD_SEGMENT
        dec     cx
        jmp     .relocate
.relocated:
        push    ds
        pop     es
        call    build_psp
        call    build_environment

        ; Start it as DOS does: DS = ES = the PSP, SS:SP and CS:IP from the header, interrupts on.
        mov     ax, [mz_ss]
        add     ax, LOAD_SEGMENT
        mov     [start_ss], ax
        mov     ax, [mz_cs]
        add     ax, LOAD_SEGMENT
        mov     [start_cs], ax
        mov     [kernel_sp], sp
        cli
        mov     ss, [start_ss]
        mov     sp, [mz_sp]
        push    word 0x0202             ; IF set
        push    word [start_cs]
        push    word [mz_ip]
        mov     ax, PSP_SEGMENT
        mov     ds, ax
        mov     es, ax
        xor     ax, ax
        xor     bx, bx
        xor     cx, cx
        xor     dx, dx
        xor     si, si
        xor     di, di
        xor     bp, bp
        iret

; Where every program's end comes back to, on the kernel's stack again; AL is the exit status.
program_ended:
        mov     bx, cs
        mov     ds, bx
        mov     es, bx
        cli
        mov     ss, bx
        mov     sp, [kernel_sp]
        sti
        cld
        mov     [exit_status], al
        mov     byte [in_dos], 0
        ; Vectors 22h to 24h as the PSP kept them.
        push    ds
        mov     ax, PSP_SEGMENT
        mov     ds, ax
        xor     bx, bx
        mov     es, bx
        mov     si, 0x0A
        mov     di, 0x22 * 4
        mov     cx, 6
        cli
        rep movsw
        sti
        pop     ds
        push    ds
        pop     es
        ret

build_psp:
        mov     ax, PSP_SEGMENT
        mov     es, ax
        xor     di, di
        xor     ax, ax
        mov     cx, 128
        rep stosw
        mov     word [es:0x00], 0x20CD  ; int 20h
        mov     ax, [block_end]
        mov     [es:0x02], ax
        ; Vectors 22h to 24h as they are now, to be put back on exit.
        push    ds
        xor     ax, ax
        mov     ds, ax
        mov     si, 0x22 * 4
        mov     di, 0x0A
        mov     cx, 6
        rep movsw
        pop     ds
        mov     word [es:0x16], PSP_SEGMENT     ; its own parent, as the command interpreter's
        mov     di, 0x18                        ; handles 0 to 4: CON, CON, CON, AUX, PRN
        mov     si, standard_handles
        mov     cx, 20
        rep movsb
        mov     word [es:0x2C], ENV_SEGMENT
        mov     word [es:0x32], 20
        mov     word [es:0x34], 0x18
        mov     word [es:0x36], PSP_SEGMENT
        mov     word [es:0x50], 0x21CD  ; int 21h, retf
        mov     byte [es:0x52], 0xCB
        mov     di, 0x5D                ; two empty FCBs: no drive, blank names
        mov     al, ' '
        mov     cx, 11
        rep stosb
        mov     di, 0x6D
        mov     cx, 11
        rep stosb
        ; The command tail: its length, the text from the blank after the name, a carriage return.
        mov     si, [tail_start]
        mov     di, 0x81
.tail:
        lodsb
        test    al, al
        jz      .tail_end
        stosb
        jmp     .tail
.tail_end:
        mov     ax, di
        sub     ax, 0x81
        mov     [es:0x80], al
        mov     byte [es:di], 13
        push    ds
        pop     es
        ret

; One variable, then the program's own path, as MS-DOS 3 and later give it.
build_environment:
        mov     ax, ENV_SEGMENT
        mov     es, ax
        xor     di, di
        mov     si, path_variable
        call    copy_text
        xor     ax, ax
        stosw                           ; the variable's end and the environment's
        inc     ax
        stosw                           ; one string follows
        mov     si, drive_prefix
        call    copy_text
        mov     si, name_buffer
        call    copy_text
        xor     al, al
        stosb
        push    ds
        pop     es
        ret

; Copies the text at DS:SI, without its NUL, to ES:DI.
copy_text:
        lodsb
        test    al, al
        jz      .done
        stosb
        jmp     copy_text
.done:
        ret

; --- Files ---------------------------------------------------------------------------------------

; The entry named by the text at SI (upper case, no path) in BX; CF when there is none.
find_file:
        mov     bx, file_table
        mov     dx, FILE_ENTRIES
.entry:
        cmp     byte [bx], 0
        je      .next
        push    si
        mov     di, bx
        mov     cx, 12
.compare:
        lodsb
        cmp     al, [di]
        jne     .differs
        inc     di
        test    al, al
        jz      .found
        loop    .compare
        cmp     byte [si], 0            ; twelve characters matched: the name must end there
        je      .found
.differs:
        pop     si
.next:
        add     bx, FILE_ENTRY_SIZE
        dec     dx
        jnz     .entry
        stc
        ret
.found:
        pop     si
        clc
        ret

; Copies [copy_count] bytes of the file at [copy_entry] from byte [copy_offset] on to
; [copy_dest_seg]:[copy_dest_off], which moves on; CF on a disk error.
copy_from_file:
        mov     eax, [copy_count]
        test    eax, eax
        jz      .done
        mov     eax, [copy_offset]
        shr     eax, 9
        mov     bx, [copy_entry]
        add     eax, [bx + ENTRY_SECTOR]
        call    load_sector
        jc      .failed
        mov     si, [copy_offset]
        and     si, 511
        mov     cx, 512
        sub     cx, si
        movzx   ecx, cx
        cmp     ecx, [copy_count]
        jbe     .part
        mov     ecx, [copy_count]
.part:
        add     [copy_offset], ecx
        sub     [copy_count], ecx
        add     si, sector_buffer
        les     di, [copy_dest_off]
        rep movsb
        mov     ax, di
        shr     ax, 4
        add     [copy_dest_seg], ax
        and     di, 15
        mov     [copy_dest_off], di
        push    ds
        pop     es
        jmp     copy_from_file
.done:
        clc
.failed:
        ret

; Sector EAX into sector_buffer, unless it is there already; CF on a disk error.
load_sector:
        cmp     eax, [buffered_sector]
        je      .done
        mov     dword [buffered_sector], -1
        push    es
        push    ds
        pop     es
        mov     bx, sector_buffer
        call    read_sector
        pop     es
        jc      .failed
        mov     [buffered_sector], eax
.done:
        clc
.failed:
        ret

%include "floppy.inc"

; Upper case for a-z in AL.
upper_case:
        cmp     al, 'a'
        jb      .done
        cmp     al, 'z'
        ja      .done
        sub     al, 'a' - 'A'
.done:
        ret

; --- int 21h -------------------------------------------------------------------------------------

int21:
        cmp     byte [cs:in_dos], 0
        jne     reentered
        mov     byte [cs:in_dos], 1
        mov     [cs:user_ss], ss
        mov     [cs:user_sp], sp
        mov     [cs:r_ax], ax
        mov     [cs:r_bx], bx
        mov     [cs:r_cx], cx
        mov     [cs:r_dx], dx
        mov     [cs:r_si], si
        mov     [cs:r_di], di
        mov     [cs:r_bp], bp
        mov     [cs:r_ds], ds
        mov     [cs:r_es], es
        mov     ax, cs
        mov     ss, ax
        mov     sp, service_stack_top
        mov     ds, ax
        mov     es, ax
        sti                             ; as MS-DOS, which lets interrupts in while it works
        cld
        mov     ax, [r_ax]
        mov     si, services
.find:
        cmp     byte [si], 0
        je      unserved
        cmp     ah, [si]
        je      .call
        add     si, 3
        jmp     .find
.call:
        call    [si + 1]
        ; Carry from the service into the caller's flags.
        mov     es, [user_ss]
        mov     bx, [user_sp]
        jc      .error
        and     word [es:bx + 4], ~CARRY
        jmp     .back
.error:
        or      word [es:bx + 4], CARRY
.back:
        cli
        mov     ss, [user_ss]
        mov     sp, [user_sp]
        mov     ax, [r_ax]
        mov     bx, [r_bx]
        mov     cx, [r_cx]
        mov     dx, [r_dx]
        mov     si, [r_si]
        mov     di, [r_di]
        mov     bp, [r_bp]
        mov     es, [r_es]
        mov     byte [in_dos], 0
        mov     ds, [cs:r_ds]
        iret

services:
        db      0x06
        dw      direct_console_output
        db      0x09
        dw      write_dollar_text
        db      0x25
        dw      set_vector
        db      0x33
        dw      break_flag
        db      0x3D
        dw      open_file
        db      0x3E
        dw      close_file
        db      0x3F
        dw      read_handle
        db      0x40
        dw      write_handle
        db      0x4C
        dw      exit_program
        db      0

direct_console_output:
        mov     al, [r_dx]
        cmp     al, 0xFF
        je      unserved
        mov     [r_ax], al
        call    emit_program_byte
        clc
        ret

write_dollar_text:
        mov     es, [r_ds]
        mov     si, [r_dx]
.next:
        mov     al, [es:si]
        inc     si
        cmp     al, '$'
        je      .done
        call    emit_program_byte
        jmp     .next
.done:
        mov     [r_ax], al
        push    ds
        pop     es
        clc
        ret

set_vector:
        xor     bx, bx
        mov     es, bx
        movzx   bx, byte [r_ax]
        shl     bx, 2
        mov     ax, [r_dx]
        mov     dx, [r_ds]
        cli
        mov     [es:bx], ax
        mov     [es:bx + 2], dx
        sti
        push    ds
        pop     es
        clc
        ret

break_flag:
        mov     al, [r_ax]
        cmp     al, 0
        je      .get
        cmp     al, 1
        jne     unserved
        mov     al, [r_dx]
        and     al, 1
        mov     [break_checking], al
        clc
        ret
.get:
        mov     al, [break_checking]
        mov     [r_dx], al
        clc
        ret

open_file:
        test    byte [r_ax], 7
        jnz     unserved                ; only reading
        ; The name without drive and folders, in upper case.
        mov     es, [r_ds]
        mov     si, [r_dx]
        mov     bx, si
.last_part:
        mov     al, [es:si]
        inc     si
        test    al, al
        jz      .found_part
        cmp     al, '\'
        je      .after_separator
        cmp     al, '/'
        je      .after_separator
        cmp     al, ':'
        jne     .last_part
.after_separator:
        mov     bx, si
        jmp     .last_part
.found_part:
        mov     si, bx
        mov     di, name_buffer
        mov     cx, 12
.copy:
        mov     al, [es:si]
        inc     si
        call    upper_case
        mov     [di], al
        inc     di
        test    al, al
        jz      .named
        loop    .copy
        cmp     byte [es:si], 0
        jne     .not_found
        mov     byte [di], 0
.named:
        push    ds
        pop     es
        mov     si, name_buffer
        call    find_file
        jc      .not_found
        mov     di, open_entries
        xor     cx, cx
.slot:
        cmp     word [di], 0
        je      .take
        add     di, 6
        inc     cx
        cmp     cx, OPEN_FILES
        jb      .slot
        mov     word [r_ax], 4          ; too many open files
        stc
        ret
.take:
        mov     [di], bx
        mov     dword [di + 2], 0
        add     cx, FIRST_HANDLE
        mov     [r_ax], cx
        clc
        ret
.not_found:
        push    ds
        pop     es
        mov     word [r_ax], 2          ; file not found
        stc
        ret

; DI = the open file of handle [r_bx]; CF when it is none of them.
open_slot:
        mov     ax, [r_bx]
        sub     ax, FIRST_HANDLE
        jb      .none
        cmp     ax, OPEN_FILES
        jae     .none
        mov     di, ax
        imul    di, 6
        add     di, open_entries
        cmp     word [di], 0
        je      .none
        clc
        ret
.none:
        stc
        ret

close_file:
        cmp     word [r_bx], FIRST_HANDLE
        jb      unserved
        call    open_slot
        jc      invalid_handle
        mov     word [di], 0
        clc
        ret

read_handle:
        cmp     word [r_bx], FIRST_HANDLE
        jb      unserved
        call    open_slot
        jc      invalid_handle
        mov     bx, [di]
        mov     eax, [bx + ENTRY_SIZE]
        sub     eax, [di + 2]
        movzx   ecx, word [r_cx]
        cmp     ecx, eax
        jbe     .count
        mov     ecx, eax
.count:
        mov     [r_ax], cx
        mov     [copy_entry], bx
        mov     eax, [di + 2]
        mov     [copy_offset], eax
        add     [di + 2], ecx
        mov     [copy_count], ecx
        mov     ax, [r_dx]
        mov     [copy_dest_off], ax
        mov     ax, [r_ds]
        mov     [copy_dest_seg], ax
        call    copy_from_file
        jc      disk_fault
        clc
        ret

write_handle:
        cmp     word [r_bx], 2
        jbe     .console
        cmp     word [r_bx], FIRST_HANDLE
        jb      unserved
        call    open_slot
        jc      invalid_handle
        mov     word [r_ax], 5          ; access denied: opened for reading
        stc
        ret
.console:
        mov     cx, [r_cx]
        mov     [r_ax], cx
        mov     es, [r_ds]
        mov     si, [r_dx]
        jcxz    .done
.next:
        mov     al, [es:si]
        inc     si
        call    emit_program_byte
        loop    .next
.done:
        push    ds
        pop     es
        clc
        ret

invalid_handle:
        mov     word [r_ax], 6
        stc
        ret

exit_program:
        mov     al, [r_ax]
        jmp     program_ended

int20:
        xor     al, al
        jmp     program_ended

; --- Faults: said on the debug port, then the machine is switched off ------------------------

unserved:
        mov     si, text_unserved
        call    fault_begin
        mov     ax, [r_ax]
        call    emit_hex
        mov     si, text_called_from
        call    emit_text
        mov     es, [user_ss]
        mov     bx, [user_sp]
        mov     ax, [es:bx + 2]
        call    emit_hex
        mov     al, ':'
        call    emit_byte
        mov     ax, [es:bx]
        call    emit_hex
        jmp     fault_end

reentered:
        mov     ax, cs
        mov     ds, ax
        mov     si, text_reentered
        jmp     fault

int22:
        mov     si, text_int22
        jmp     fault_in_handler
int23:
        mov     si, text_int23
        jmp     fault_in_handler
int24:
        mov     si, text_int24
fault_in_handler:
        mov     ax, cs
        mov     ds, ax
        jmp     fault

disk_fault:
        mov     si, text_disk
        jmp     fault
no_run_list:
        mov     si, text_no_run_list
        jmp     fault
run_list_too_long:
        mov     si, text_run_list_too_long
        jmp     fault
command_too_long:
        mov     si, text_command_too_long
        jmp     fault
program_not_found:
        mov     si, text_not_found
        jmp     fault
not_an_exe:
        mov     si, text_not_an_exe
        jmp     fault
too_big:
        mov     si, text_too_big
fault:
        call    fault_begin
fault_end:
        mov     ax, cs
        mov     ds, ax
        call    mark_end
; QEMU ends at once; Bochs, which has no such port, is ended by the host once it has read the last
; marker.
power_off:
        mov     al, 0
        out     EXIT_PORT, al
.halt:
        cli
        hlt
        jmp     .halt

fault_begin:
        push    si
        mov     al, 'F'
        call    mark_begin
        pop     si
        jmp     emit_text

; --- The debug port ------------------------------------------------------------------------------

mark_begin:
        push    ax
        mov     al, MARK
        call    emit_byte
        pop     ax
        jmp     emit_byte

mark_end:
        mov     al, 10
        jmp     emit_byte

emit_program_byte:
        cmp     al, MARK
        jne     emit_byte
        call    emit_byte
        mov     al, '1'
emit_byte:
        out     DEBUG_PORT, al
        ret

; The text at DS:SI up to its NUL.
emit_text:
        lodsb
        test    al, al
        jz      .done
        call    emit_byte
        jmp     emit_text
.done:
        ret

emit_decimal:
        mov     bx, 10
        xor     cx, cx
.digit:
        xor     dx, dx
        div     bx
        push    dx
        inc     cx
        test    ax, ax
        jnz     .digit
.out:
        pop     ax
        add     al, '0'
        call    emit_byte
        loop    .out
        ret

emit_hex:
        mov     cx, 4
.digit:
        rol     ax, 4
        push    ax
        and     al, 15
        add     al, '0'
        cmp     al, '9'
        jbe     .out
        add     al, 'A' - '9' - 1
.out:
        call    emit_byte
        pop     ax
        loop    .digit
        ret

; --- Vectors -------------------------------------------------------------------------------------

install_vectors:
        xor     ax, ax
        mov     es, ax
        mov     si, kernel_vectors
        cli
.next:
        lodsb
        test    al, al
        jz      .done
        movzx   di, al
        shl     di, 2
        movsw
        mov     ax, cs
        stosw
        jmp     .next
.done:
        sti
        push    ds
        pop     es
        ret

kernel_vectors:
        db      0x20
        dw      int20
        db      0x21
        dw      int21
        db      0x22
        dw      int22
        db      0x23
        dw      int23
        db      0x24
        dw      int24
        db      0

; --- Data ----------------------------------------------------------------------------------------

run_list_name:          db "RUN.LST", 0
drive_prefix:           db "A:\", 0
path_variable:          db "PATH=A:\", 0
standard_handles:       db 1, 1, 1, 0, 2
                        times 15 db 0xFF
text_unserved:          db "unserved int 21h AX=", 0
text_called_from:       db " from ", 0
text_reentered:         db "int 21h called while it runs", 0
text_int22:             db "int 22h called", 0
text_int23:             db "int 23h called", 0
text_int24:             db "int 24h called", 0
text_disk:              db "disk read failed", 0
text_no_run_list:       db "no RUN.LST", 0
text_run_list_too_long: db "RUN.LST too long", 0
text_command_too_long:  db "command line too long", 0
text_not_found:         db "program not found", 0
text_not_an_exe:        db "not an MZ executable", 0
text_too_big:           db "program too big for memory", 0

boot_drive:             db 0
in_dos:                 db 0
break_checking:         db 0
exit_status:            db 0
buffered_sector:        dd -1

        times   KERNEL_SECTORS * 512 - ($ - $$) db 0

; Memory beyond the image, zeroed by nobody: every field is written before it is read.
        absolute $
        alignb  16
sector_buffer:          resb 512
file_table:             resb 512
run_list:               resb RUN_LIST_SIZE
command_line:           resb 128
name_buffer:            resb 13
                        alignb 4
copy_dest_off:          resw 1          ; with copy_dest_seg, the far pointer LES reads
copy_dest_seg:          resw 1
copy_offset:            resd 1
copy_count:             resd 1
copy_entry:             resw 1
module_size:            resd 1
module_offset:          resd 1
relocation_offset:      resd 1
relocation:             resw 2
memory_top:             resw 1
block_end:              resw 1
run_position:           resw 1
tail_start:             resw 1
program_entry:          resw 1
start_ss:               resw 1
start_cs:               resw 1
kernel_sp:              resw 1
user_ss:                resw 1
user_sp:                resw 1
r_ax:                   resw 1
r_bx:                   resw 1
r_cx:                   resw 1
r_dx:                   resw 1
r_si:                   resw 1
r_di:                   resw 1
r_bp:                   resw 1
r_ds:                   resw 1
r_es:                   resw 1
open_entries:           resb 6 * OPEN_FILES     ; table entry (0: free) and position
mz_header:
mz_signature:           resw 1
mz_last_page:           resw 1
mz_pages:               resw 1
mz_relocations:         resw 1
mz_header_paragraphs:   resw 1
mz_min_alloc:           resw 1
mz_max_alloc:           resw 1
mz_ss:                  resw 1
mz_sp:                  resw 1
mz_checksum:            resw 1
mz_ip:                  resw 1
mz_cs:                  resw 1
mz_relocation_table:    resw 1
mz_header_size          equ $ - mz_header
                        alignb 16
                        resb 1024
service_stack_top:
                        resb 1024
main_stack_top:                         ; about 14 KiB in all, far below ENV_SEGMENT
